#include "MergeUpdateFile.h"

#include "DictionaryLinks.h"
#include "MergePlan.h"
#include "store/Recordset.h"

namespace lexivane {

namespace {

MergeResult nothingMerged(MergeResult::Kind kind, QString reason = {})
{
    MergeResult result;
    result.kind = kind;
    result.reason = std::move(reason);
    return result;
}

Outcome<UpdateRecords> readUpdate(const QString& path)
{
    auto db = Database::open(path, Database::Access::ReadOnly);
    if (!db)
        return Outcome<UpdateRecords>::failure(db.error());
    auto records = Recordset::open(*db);
    if (!records)
        return Outcome<UpdateRecords>::failure(records.error());
    return UpdateRecords{records->entries(), records->hasField(u"Key"), records->hasField(u"Link"),
                         records->hasField(u"Names")};
}

Status appendRecords(Database& dictionary, const UpdateRecords& update, const MergePlan& plan)
{
    auto insert = dictionary.prepare(u"INSERT INTO occult (Key, Link, Names) VALUES (?, ?, ?)");
    if (!insert)
        return Status::failure(insert.error());
    for (qsizetype row : plan.newRows) {
        const DictionaryEntry record = newDictionaryRecord(update.rows[size_t(row)]);
        insert->bindText(1, record.Key);
        insert->bindText(2, record.Link);
        insert->bindText(3, record.Names);
        if (insert->step() != Statement::Step::Done)
            return Status::failure(dictionary.lastError());
        insert->reset();
    }
    return Status::ok();
}

// Reads the links and writes the new records under one write lock, so no other
// writer can slip a record in between.
Outcome<MergePlan> mergeInTransaction(Database& dictionary, const UpdateRecords& update)
{
    auto links = readDictionaryLinks(dictionary);
    if (!links)
        return Outcome<MergePlan>::failure(links.error());
    MergePlan plan = planMerge(update.rows, *links);
    if (Status written = appendRecords(dictionary, update, plan); !written)
        return Outcome<MergePlan>::failure(written.error());
    if (Status committed = dictionary.exec("COMMIT"); !committed)
        return Outcome<MergePlan>::failure(committed.error());
    return plan;
}

} // namespace

MergeResult mergeUpdateFile(const QString& updatePath, const QString& dictionaryPath)
{
    using Kind = MergeResult::Kind;
    const Outcome<UpdateRecords> update = readUpdate(updatePath);
    if (!update)
        return nothingMerged(Kind::NothingToUpdate, update.error());
    if (update->rows.empty())
        return nothingMerged(Kind::NothingToUpdate, QStringLiteral("it holds no records"));
    if (!isUpdateFile(*update))
        return nothingMerged(Kind::WrongFile, QStringLiteral("it is not an update file"));

    auto dictionary = Database::open(dictionaryPath, Database::Access::ReadWrite);
    if (!dictionary)
        return nothingMerged(Kind::NotWritten, dictionary.error());
    // IMMEDIATE takes the write lock now: a dictionary that another program is
    // writing fails here, before anything was read or planned.
    if (Status begun = dictionary->exec("BEGIN IMMEDIATE"); !begun)
        return nothingMerged(Kind::NotWritten, begun.error());
    const Outcome<MergePlan> plan = mergeInTransaction(*dictionary, *update);
    if (!plan) {
        // A failed step may have ended the transaction already; then this fails too,
        // and nothing is left to undo.
        dictionary->exec("ROLLBACK");
        return nothingMerged(Kind::NotWritten, plan.error());
    }
    MergeResult result;
    result.added = qsizetype(plan->newRows.size());
    result.skipped = plan->skipped;
    return result;
}

} // namespace lexivane
