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
    return Recordset(std::move(rows), key >= 0, link >= 0, names >= 0);
}

Recordset::Recordset(std::vector<DictionaryEntry> rows, bool hasKey, bool hasLink, bool hasNames)
    : rows_(std::move(rows)), hasKey_(hasKey), hasLink_(hasLink), hasNames_(hasNames)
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

std::optional<QString> Recordset::field(QStringView name) const
{
    if (atEnd() || !hasField(name))
        return std::nullopt;
    if (name.compare(u"Key", Qt::CaseInsensitive) == 0)
        return entry().Key;
    if (name.compare(u"Link", Qt::CaseInsensitive) == 0)
        return entry().Link;
    return entry().Names;
}

} // namespace lexivane
