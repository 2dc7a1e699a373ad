#include "Recordset.h"

namespace lexivane {

namespace {

std::optional<QString> readColumn(const Statement& statement, int column)
{
    return column < 0 ? std::nullopt : statement.text(column);
}

} // namespace

Outcome<Recordset> Recordset::open(Database& db, QStringView query)
{
    auto statement = db.prepare(query);
    if (!statement)
        return Outcome<Recordset>::failure(statement.error());

    const int key = statement->columnIndex(u"Key");
    const int link = statement->columnIndex(u"Link");
    const int names = statement->columnIndex(u"Names");
    std::vector<DictionaryEntry> rows;
    const Status read = statement->forEachRow([&](const Statement& row) {
        rows.push_back({readColumn(row, key), readColumn(row, link), readColumn(row, names)});
    });
    if (!read)
        return Outcome<Recordset>::failure(read.error());
    return Recordset(db, std::move(rows), key >= 0, link >= 0, names >= 0);
}

Recordset::Recordset(Database& db, std::vector<DictionaryEntry> rows, bool hasKey, bool hasLink,
                     bool hasNames)
    : db_(&db), rows_(std::move(rows)), hasKey_(hasKey), hasLink_(hasLink), hasNames_(hasNames)
{
}

bool Recordset::hasField(QStringView name) const
{
    if (name.compare(u"Key", Qt::CaseInsensitive) == 0)
        return hasKey_;
    if (name.compare(u"Link", Qt::CaseInsensitive) == 0)
        return hasLink_;
    if (name.compare(u"Names", Qt::CaseInsensitive) == 0)
        return hasNames_;
    return false;
}

std::optional<QString>* Recordset::slot(DictionaryEntry& entry, QStringView name) const
{
    if (!hasField(name))
        return nullptr;
    if (name.compare(u"Key", Qt::CaseInsensitive) == 0)
        return &entry.Key;
    if (name.compare(u"Link", Qt::CaseInsensitive) == 0)
        return &entry.Link;
    return &entry.Names;
}

std::optional<QString> Recordset::field(QStringView name) const
{
    if (atEnd())
        return std::nullopt;
    auto* value = slot(const_cast<DictionaryEntry&>(entry()), name);
    return value ? *value : std::nullopt;
}

void Recordset::AddNew()
{
    pending_ = DictionaryEntry{};
}

void Recordset::setField(QStringView name, std::optional<QString> value)
{
    if (!pending_)
        return;
    if (auto* target = slot(*pending_, name))
        *target = std::move(value);
}

Status Recordset::Update()
{
    if (!pending_)
        return Status::failure(QStringLiteral("there is no new record to write"));
    if (!hasKey_ || !hasLink_ || !hasNames_)
        return Status::failure(QStringLiteral("the table lacks one of Key, Link and Names"));
    if (!insert_) {
        auto prepared = db_->prepare(u"INSERT INTO occult (Key, Link, Names) VALUES (?, ?, ?)");
        if (!prepared)
            return Status::failure(prepared.error());
        insert_.emplace(std::move(*prepared));
    }
    insert_->bindText(1, pending_->Key);
    insert_->bindText(2, pending_->Link);
    insert_->bindText(3, pending_->Names);
    const bool written = insert_->step() == Statement::Step::Done;
    const QString reason = written ? QString() : db_->lastError();
    insert_->reset();
    if (!written)
        return Status::failure(reason);
    rows_.push_back(*std::exchange(pending_, std::nullopt));
    return Status::ok();
}

} // namespace lexivane
