#pragma once

#include "LookupRequests.h"

#include <QString>

namespace lexivane {

enum class HandOverResult
{
    // The whole request has left this process.
    Delivered,
    // No program listens at the socket, or it did not take the request in time.
    NoProgram,
    // The socket, or the program listening at it, belongs to another user: it is
    // sent nothing.
    OtherUser,
};

// Hands a term to the running program at socketPath (LookupRequestServer), within
// timeoutMs, and only to a program of the same user: the socket file must be this
// user's, and so must the process at its other end (its peer credentials).
HandOverResult sendLookupRequest(const QString& socketPath, const QString& term, int timeoutMs,
                                 LookupRequestKind kind = LookupRequestKind::Lookup);

} // namespace lexivane
