#pragma once

#include <QLoggingCategory>

namespace lexivane {

// The hand-over of a term from a later start to the running program: the request
// line, its local socket and the lookups it leads to (lexivane.handover).
Q_DECLARE_LOGGING_CATEGORY(lcHandOver)

} // namespace lexivane
