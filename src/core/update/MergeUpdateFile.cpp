/*
 * Merges an update file into a dictionary in two stages. readUpdateFile opens the update read-only
 * and copies every record into UpdateRecords, refusing an unreadable, empty or unmarked file
 * before any dictionary is opened. mergeUpdate opens the dictionary read-write and takes the write
 * lock with an IMMEDIATE transaction. It then reads only those dictionary links the update also
 * has, plans the new rows, inserts them with the marker and commits. Any failure after BEGIN gives
 * NotWritten, and the Transaction's destructor rolls back rows already inserted.
 */
#include "MergeUpdateFile.h"

#include "DictionaryLinks.h"
#include "MergePlan.h"
#include "core/store/Database.h"
#include "core/store/RecordInserter.h"
#include "core/store/Recordset.h"
#include "core/store/Utf8Text.h"

namespace lexivane {

namespace {

// Every refusal carries added and skipped of 0 along with the given reason.
MergeResult nothingMerged(MergeResult::Kind kind, QString reason = {})
{
    MergeResult result;
    result.kind = kind;
    result.reason = std::move(reason);
    return result;
}

Outcome<UpdateRecords> readUpdate(const QString& path)
{
    auto db = Database::open(path, Database::Access::ReadOnly, Database::FileKind::UpdateFile);
    if (!db)
        return Outcome<UpdateRecords>::failure(db.error());
    auto statement = db->prepare(kSelectAll);
    if (!statement)
        return Outcome<UpdateRecords>::failure(statement.error());
    // A missing column gives a negative index, so field yields nullopt for every row, and the has
    // flags below record which columns were missing.
    const int key = statement->columnIndex(u"Key");
    const int link = statement->columnIndex(u"Link");
    const int names = statement->columnIndex(u"Names");
    const auto field = [](const Statement& row, int column) {
        return column < 0 ? std::nullopt : row.utf8OrNull(column);
    };
    UpdateRecords update;
    update.hasKey = key >= 0;
    update.hasLink = link >= 0;
    update.hasNames = names >= 0;
    const Status read = statement->forEachRow([&](const Statement& row) {
        update.append(field(row, key), field(row, link), field(row, names));
    });
    if (!read)
        return Outcome<UpdateRecords>::failure(read.error());
    return update;
}

Status appendRecords(Database& dictionary, const UpdateRecords& update, const MergePlan& plan)
{
    auto inserter = RecordInserter::prepare(dictionary);
    if (!inserter)
        return Status::failure(inserter.error());
    for (qsizetype row : plan.newRows) {
        // Each row gets the marker in Names, whatever its own Names held. The first failed insert
        // stops the loop, and the caller's transaction discards the rows already written.
        if (Status s =
                inserter->insert(update.key(row), update.link(row), QByteArrayView(kUpdateMarker));
            !s)
            return s;
    }
    return Status::ok();
}

// The update's links, the small side of the merge: the dictionary is checked
// against them as it streams past.
LinkSet updateLinks(const UpdateRecords& update)
{
    LinkSet links;
    // Null and duplicate links make the set smaller than this reservation, never larger.
    links.reserve(std::size_t(update.size()));
    for (qsizetype row = 0; row < update.size(); ++row) {
        if (const std::optional<QByteArrayView> link = update.link(row))
            links.insert(*link);
    }
    return links;
}

// Reads the links and writes the new records under one write lock, so no other
// writer can slip a record in between.
Outcome<MergePlan> mergeInTransaction(Database& dictionary, Transaction& transaction,
                                      const UpdateRecords& update)
{
    // Only dictionary links that are also in the update are kept; planMerge asks about update
    // links alone, so this is enough.
    auto known = readDictionaryLinks(dictionary, updateLinks(update));
    if (!known)
        return Outcome<MergePlan>::failure(known.error());
    MergePlan plan = planMerge(update, *known);
    if (Status written = appendRecords(dictionary, update, plan); !written)
        return Outcome<MergePlan>::failure(written.error());
    // If the commit fails, the transaction stays open and is rolled back when it goes out of scope
    // in mergeUpdate.
    if (Status committed = transaction.commit(); !committed)
        return Outcome<MergePlan>::failure(committed.error());
    return plan;
}

MergeResult wrongFile(const UpdateRecords& update)
{
    MergeResult result = nothingMerged(MergeResult::Kind::WrongFile);
    // Key is checked first, so a file lacking both columns is reported as having no Key column.
    if (!update.hasKey || !update.hasLink) {
        result.reason = update.hasKey ? QStringLiteral("it has no Link column")
                                      : QStringLiteral("it has no Key column");
        return result;
    }
    // Without a Names column no record has the marker, the first one included.
    const qsizetype row = update.firstUnmarked();
    result.reason = QStringLiteral("a record lacks \"astro\" in Names");
    // Counts from 1: an unmarked third record at index 2 is reported as 3. A null Key leaves
    // wrongRecordKey empty.
    result.wrongRecord = row + 1;
    if (const std::optional<QByteArrayView> key = update.key(row))
        result.wrongRecordKey = textFromUtf8(*key);
    return result;
}

} // namespace

CheckedUpdate readUpdateFile(const QString& updatePath)
{
    using Kind = MergeResult::Kind;
    Outcome<UpdateRecords> update = readUpdate(updatePath);
    // A file that cannot be opened or read is reported as NothingToUpdate, with the read error as
    // its reason, just like an empty file.
    if (!update)
        return {.records = {}, .refusal = nothingMerged(Kind::NothingToUpdate, update.error())};
    if (update->size() == 0)
        return {.records = {},
                .refusal =
                    nothingMerged(Kind::NothingToUpdate, QStringLiteral("it holds no records"))};
    if (!isUpdateFile(*update))
        return {.records = {}, .refusal = wrongFile(*update)};
    return {.records = std::move(*update), .refusal = {}};
}

MergeResult mergeUpdate(const UpdateRecords& update, const QString& dictionaryPath,
                        std::chrono::milliseconds lockWait)
{
    using Kind = MergeResult::Kind;
    auto dictionary = Database::open(dictionaryPath, Database::Access::ReadWrite);
    if (!dictionary)
        return nothingMerged(Kind::NotWritten, dictionary.error());
    // IMMEDIATE takes the write lock now: a dictionary that another program is
    // writing makes this wait for it, and fail, if it must, before anything was read
    // or planned.
    dictionary->setBusyTimeout(int(lockWait.count()));
    Transaction transaction(*dictionary, Transaction::Lock::Immediate);
    if (!transaction.begun())
        return nothingMerged(Kind::NotWritten, transaction.begun().error());
    // On any failure inside, the transaction is still open here and rolls back when this function
    // returns.
    const Outcome<MergePlan> plan = mergeInTransaction(*dictionary, transaction, update);
    if (!plan)
        return nothingMerged(Kind::NotWritten, plan.error());
    // Kind defaults to Merged, so success needs only the counts; added is 0 when every link was
    // already known.
    MergeResult result;
    result.added = qsizetype(plan->newRows.size());
    result.skipped = plan->skipped;
    return result;
}

MergeResult mergeUpdateFile(const QString& updatePath, const QString& dictionaryPath,
                            std::chrono::milliseconds lockWait)
{
    const CheckedUpdate update = readUpdateFile(updatePath);
    // No records means readUpdateFile filled in the refusal.
    if (!update.records)
        return update.refusal;
    return mergeUpdate(*update.records, dictionaryPath, lockWait);
}

} // namespace lexivane
