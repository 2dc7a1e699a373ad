#pragma once

#include <QString>

namespace lexivane {

// Hands a term to the running program at socketPath (LookupRequestServer). True
// once the whole request has left this process within timeoutMs; false when no
// program listens there or the socket does not take the request in time.
bool sendLookupRequest(const QString& socketPath, const QString& term, int timeoutMs);

} // namespace lexivane
