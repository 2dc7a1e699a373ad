#pragma once

#include <QByteArrayView>
#include <QString>

namespace lexivane {

// Whether the file's second page is sealed with the key this password gives: its
// authentication code, computed as the cipher computes it, matches. When the first
// page cannot be read although this holds, the key fits and the first page is
// damaged; when it fails, the file was keyed otherwise or is no dictionary at all.
bool keyFitsSecondPage(const QString& path, QByteArrayView password);

} // namespace lexivane
