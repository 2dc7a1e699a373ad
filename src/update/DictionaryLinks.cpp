#include "DictionaryLinks.h"

#include "store/Recordset.h"

#include <algorithm>

namespace lexivane {

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

Outcome<LinkSet> readDictionaryLinks(Database& dictionary)
{
    auto statement = dictionary.prepare(kSelectAll);
    if (!statement)
        return Outcome<LinkSet>::failure(statement.error());
    const int link = statement->columnIndex(u"Link");

    LinkSet links;
    const Status read = statement->forEachRow([&](const Statement& row) {
        if (link < 0 || row.isNull(link))
            return;
        const QByteArrayView bytes = row.utf8(link);
        // Links compare as the program reads them. Bytes that are not valid UTF-8
        // read as replacement characters, so non-ASCII links take that same form.
        if (isAscii(bytes))
            links.insert(bytes);
        else
            links.insert(QByteArrayView(QString::fromUtf8(bytes).toUtf8()));
    });
    if (!read)
        return Outcome<LinkSet>::failure(read.error());
    return links;
}

} // namespace lexivane
