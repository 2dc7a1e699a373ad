#pragma once

#include "StopFlag.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace lexivane {

class LoweredKeys;

// The keys [begin, end) that hold `needle` somewhere, written from `out` on in
// record order; returns where they end. `out` has room for every key of the range.
// The needle is not empty and holds no NUL, so a place where it is found lies
// inside one key and never spans the separator between two.
quint32* scanForPart(const LoweredKeys& keys, QByteArrayView needle, qsizetype begin, qsizetype end,
                     const StopFlag* stop, quint32* out);

} // namespace lexivane
