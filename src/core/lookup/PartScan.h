#pragma once

#include "KeyQuery.h"

#include <QByteArrayView>

namespace lexivane {

// The keys [begin, end) that hold `needle` somewhere, appended to `out` in record
// order. The needle is not empty and holds no NUL, so a place where it is found
// lies inside one key and never spans the separator between two.
void scanForPart(const LoweredKeys& keys, QByteArrayView needle, qsizetype begin, qsizetype end,
                 const StopFlag* stop, KeyRows& out);

} // namespace lexivane
