/*
 * Runs a query and copies the Key, Link and Names of every row into memory. Columns are located
 * once by name, before the rows are read.
 */
#include "Recordset.h"

namespace lexivane {

namespace {

std::optional<QString> readColumn(const Statement& statement, int column)
{
    // A column index of -1 means the query has no such column, and it reads as null.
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
    // A failed read discards the rows gathered so far.
    if (!read)
        return Outcome<Recordset>::failure(read.error());
    return Recordset(std::move(rows));
}

} // namespace lexivane
