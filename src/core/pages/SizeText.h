#pragma once

#include <QString>

namespace lexivane {

// A size on disk as the user reads it: under a megabyte in whole kilobytes
// ("245 KB"; a few bytes are "1 KB", none "0 KB"), from there in megabytes with
// one decimal ("3.2 MB"). Kilobytes and megabytes of 1024.
QString sizeText(qint64 bytes);

} // namespace lexivane
