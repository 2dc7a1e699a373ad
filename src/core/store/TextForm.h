#pragma once

#include "DictionaryEntry.h"
#include "Outcome.h"

#include <vector>

namespace lexivane {

// The dictionary's text form: one record a line, Key, Link and Names separated by
// tabs. A backslash escapes a tab (\t), a line break (\n), a carriage return (\r)
// and itself (\\); \N alone stands for a null value. Every other character,
// U+FEFF at the start of a field included, stands for itself.
namespace textform {

// Appends a field given as UTF-8 (nullopt for null) in the text form.
void appendField(QByteArray& out, std::optional<QByteArrayView> utf8);
// Appends a record's three fields, tab-separated, without a line break.
void appendEntry(QByteArray& out, const DictionaryEntry& entry);
QString formatField(const std::optional<QString>& value);
QString formatEntry(const DictionaryEntry& entry);

// The text of a source file, without the byte-order mark that may start it;
// nullopt when the bytes are not UTF-8.
std::optional<QString> decodeSource(QByteArrayView utf8);

// One field's value (nullopt for \N), or why it does not read.
Outcome<std::optional<QString>> parseField(QStringView field);

// The records of a text, or the first line that is not one ("line 3: ...").
Outcome<std::vector<DictionaryEntry>> parse(QStringView text);

} // namespace textform
} // namespace lexivane
