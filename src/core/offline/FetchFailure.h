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

// Whether the failure says the site itself cannot be reached now (its name not
// found, the connection refused or never made, no network), rather than this one
// page failing.
bool fetchFailureMeansUnreachable(FetchFailureKind kind, int code);

// Why a page that was asked for did not come within its limit of `seconds`, by
// where it stood: no answer from its server yet, an answer whose page never
// finished loading (a script that keeps its renderer busy), or a loaded page that
// could not be written out.
enum class FetchStage
{
    NoAnswer,
    Loading,
    Saving
};
QString fetchTimeoutText(FetchStage stage, double seconds);

} // namespace lexivane
