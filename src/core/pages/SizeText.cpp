#include "SizeText.h"

#include <cmath>

namespace lexivane {

QString sizeText(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0 KB");
    // Rounded up below 1 KB, so that a saved file never reads as nothing.
    const qint64 kilobytes = std::max<qint64>(1, std::llround(double(bytes) / 1024.0));
    if (kilobytes < 1024)
        return QString::number(kilobytes) + u" KB";
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB";
}

} // namespace lexivane
