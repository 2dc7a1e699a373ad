/*
 * Trims and tests texts that count only the space character as blank, so tabs and other white
 * space are kept.
 */
#include "BlankText.h"

namespace lexivane {

QStringView trimSpaces(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool isBlank(QStringView text)
{
    return trimSpaces(text).isEmpty();
}

} // namespace lexivane
