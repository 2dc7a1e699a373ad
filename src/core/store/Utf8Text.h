#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <algorithm>

namespace lexivane {

inline bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

inline bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return isAscii(c); });
}

// The text of a field held as UTF-8. QString::fromUtf8 takes a leading U+FEFF for
// a byte-order mark and drops it; in a field it is part of the value and is kept.
// Bytes that are not valid UTF-8 read as replacement characters either way.
inline QString textFromUtf8(QByteArrayView utf8)
{
    if (!utf8.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8.data(), utf8.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

} // namespace lexivane
