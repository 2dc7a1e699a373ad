#pragma once

#include <QString>
#include <QStringView>

namespace lexivane {

// Small steps for reading HTML as text, shared by what the index keeps of a page
// and by the first sentence of its article. No tree is built: pages are read
// once, front to back.

// Decodes the character reference at text[pos] ('&') onto out; returns how much
// of text it used, 0 when it is none.
qsizetype decodeCharacterReference(QStringView text, qsizetype pos, QString& out);

// The end of the tag that begins at text[pos] ('<'), past its '>'; quoted
// attribute values may hold '>'.
qsizetype htmlTagEnd(QStringView text, qsizetype pos);

// The lower-case name of the tag that begins at text[pos] ('<'); closing tells
// whether it is an end tag.
QString htmlTagName(QStringView text, qsizetype pos, bool* closing);

// The value of an attribute of a start tag (the text from '<' to '>'), references
// decoded; empty when the tag has none.
QString htmlAttribute(QStringView tag, QStringView name);

// Elements whose content a reader never sees as text.
bool isHiddenHtmlContent(QStringView name);

} // namespace lexivane
