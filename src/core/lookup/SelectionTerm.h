#pragma once

#include <QString>

namespace lexivane {

// The term in a selection made on another program's page, as the popup looks it
// up: white space of any kind, line breaks included, is one space; the ends are
// trimmed; punctuation and quotes around the word (ASCII and typographic,
// guillemets, brackets) are dropped. Brackets that open and close inside the term
// stay, as in "Tarot (deck)".
QString termOfSelection(const QString& selection);

} // namespace lexivane
