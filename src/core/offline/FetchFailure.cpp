#include "FetchFailure.h"

namespace lexivane {

QString fetchFailureText(FetchFailureKind kind, int code, const QString& engineText)
{
    switch (kind) {
    case FetchFailureKind::HttpStatus:
        return QStringLiteral("the server answered with error %1").arg(code);
    case FetchFailureKind::Certificate:
        return QStringLiteral("the site's certificate is not trusted");
    case FetchFailureKind::Network:
        break;
    }
    // The engine's network error numbers.
    switch (code) {
    case -105: // name not resolved
    case -137: // name resolution failed
        return QStringLiteral("the site's name could not be found");
    case -106: // internet disconnected
        return QStringLiteral("the computer is not connected to a network");
    case -102: // connection refused
        return QStringLiteral("the server refused the connection");
    case -7:   // timed out
    case -118: // connection timed out
        return QStringLiteral("the server did not answer in time");
    case -100: // connection closed
    case -101: // connection reset
    case -104: // connection failed
        return QStringLiteral("the connection to the server broke off");
    case -109: // address unreachable
        return QStringLiteral("the server cannot be reached");
    case -324: // empty response
        return QStringLiteral("the server sent an empty answer");
    case -310: // too many redirects
        return QStringLiteral("the page sends the browser round in circles");
    default:
        return engineText.isEmpty()
                   ? QStringLiteral("the page could not be loaded")
                   : QStringLiteral("the page could not be loaded (%1)").arg(engineText);
    }
}

bool fetchFailureMeansUnreachable(FetchFailureKind kind, int code)
{
    if (kind != FetchFailureKind::Network)
        return false;
    switch (code) {
    case -102: // connection refused
    case -104: // connection failed
    case -105: // name not resolved
    case -106: // internet disconnected
    case -109: // address unreachable
    case -118: // connection timed out
    case -137: // name resolution failed
        return true;
    default:
        return false;
    }
}

QString fetchTimeoutText(FetchStage stage, double seconds)
{
    switch (stage) {
    case FetchStage::NoAnswer:
        break;
    case FetchStage::Loading:
        return QStringLiteral("the page did not finish loading within %1 s (a script on it kept "
                              "running)")
            .arg(seconds);
    case FetchStage::Saving:
        return QStringLiteral("the page could not be written out within %1 s (a script on it "
                              "kept running)")
            .arg(seconds);
    }
    return QStringLiteral("no answer within %1 s").arg(seconds);
}

} // namespace lexivane
