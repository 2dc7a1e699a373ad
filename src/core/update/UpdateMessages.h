#pragma once

#include "MergeUpdateFile.h"

#include <QString>

namespace lexivane {

// The message File, Update ends with for a merge's result: the message's own
// lines, then a line with the facts behind it.
QString updateOutcomeMessage(const MergeResult& result);

} // namespace lexivane
