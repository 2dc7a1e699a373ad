#include "DictionaryLinks.h"

#include "MergePlan.h"
#include "store/Recordset.h"

namespace lexivane {

Outcome<LinkSet> readDictionaryLinks(Database& dictionary, const LinkSet& wanted)
{
    // The columns as every command sees them; a table without Link has no links.
    auto columns = dictionary.prepare(kSelectAll);
    if (!columns)
        return Outcome<LinkSet>::failure(columns.error());
    LinkSet found;
    if (columns->columnIndex(u"Link") < 0)
        return found;

    auto statement = dictionary.prepare(u"SELECT Link FROM occult WHERE Link IS NOT NULL");
    if (!statement)
        return Outcome<LinkSet>::failure(statement.error());
    QByteArray scratch;
    const Status read = statement->forEachRow([&](const Statement& row) {
        const QByteArrayView link = normalisedUtf8(row.utf8(0), scratch);
        if (wanted.contains(link))
            found.insert(link);
    });
    if (!read)
        return Outcome<LinkSet>::failure(read.error());
    return found;
}

} // namespace lexivane
