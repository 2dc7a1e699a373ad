#pragma once

#include <QString>

namespace lexivane {

enum class FetchFailureKind
{
    // The server answered with an HTTP error status; code is that status.
    HttpStatus,
    // No answer came: code is the engine's network error number (negative).
    Network,
    // The site's certificate was refused; code is the engine's number.
    Certificate,
};

// Why a page could not be fetched, in the user's words rather than the engine's;
// an error without words of its own keeps the engine's text in brackets.
QString fetchFailureText(FetchFailureKind kind, int code, const QString& engineText);

} // namespace lexivane
