/*
 * Both directions share shifted, which drops a character above 255 or one whose moved code falls
 * outside 0 to 255: with the shift of 85, code 200 encodes to nothing.
 */
#include "SettingText.h"

namespace lexivane {

namespace {

constexpr int kShift = 85;
constexpr int kLastCode = 255;

QString shifted(const QString& text, int by)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const int code = c.unicode();
        if (code > kLastCode)
            continue;
        const int moved = code + by;
        if (moved < 0 || moved > kLastCode)
            continue;
        result.append(QChar(char16_t(moved)));
    }
    return result;
}

} // namespace

QString encodeSettingText(const QString& text)
{
    return shifted(text, kShift);
}

QString decodeSettingText(const QString& text)
{
    return shifted(text, -kShift);
}

} // namespace lexivane
