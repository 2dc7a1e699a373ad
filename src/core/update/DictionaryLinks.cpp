#include "DictionaryLinks.h"

#include "MergePlan.h"
#include "core/store/Recordset.h"

namespace lexivane {

Outcome<LinkSet> readDictionaryLinks(Database& dictionary, const LinkSet& wanted)
{
    // Every column of every record, as every command reads them, though only the
    // links are kept: a record the lookups cannot read (a damaged page of a long
    // field) fails the merge too, instead of passing because its link was legible.
    auto statement = dictionary.prepare(kSelectAll);
    if (!statement)
        return Outcome<LinkSet>::failure(statement.error());
    LinkSet found;
    const int link = statement->columnIndex(u"Link");
    QByteArray scratch;
    const Status read = statement->forEachRow([&](const Statement& row) {
        const std::optional<QByteArrayView> value = link < 0 ? std::nullopt : row.utf8OrNull(link);
        if (!value)
            return;
        const QByteArrayView text = normalisedUtf8(*value, scratch);
        if (wanted.contains(text))
            found.insert(text);
    });
    if (!read)
        return Outcome<LinkSet>::failure(read.error());
    return found;
}

} // namespace lexivane
