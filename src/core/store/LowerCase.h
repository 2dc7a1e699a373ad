#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace lexivane {

// Appends a key (UTF-8) lower-cased the way every search compares it: ASCII by
// table, anything else through Qt's Unicode lower-casing.
void appendLowered(QByteArrayView keyUtf8, QByteArray& out);

} // namespace lexivane
