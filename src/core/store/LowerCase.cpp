/*
 * Lowers a UTF-8 key into out. ASCII bytes are lowered in place; the first byte of 0x80 or above
 * sends the whole key through QString::toLower instead.
 */
#include "LowerCase.h"

#include "Utf8Text.h"

namespace lexivane {

void appendLowered(QByteArrayView keyUtf8, QByteArray& out)
{
    const qsizetype at = out.size();
    out.resize(at + keyUtf8.size());
    char* target = out.data() + at;
    for (qsizetype i = 0; i < keyUtf8.size(); ++i) {
        const char c = keyUtf8[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Not ASCII: the whole key goes through Unicode lower-casing.
            out.truncate(at);
            out.append(textFromUtf8(keyUtf8).toLower().toUtf8());
            return;
        }
        target[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    }
}

} // namespace lexivane
