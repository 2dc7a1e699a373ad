#include "LookupRequestClient.h"

#include "HandOverLog.h"
#include "LookupRequests.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLoggingCategory>

namespace lexivane {

bool sendLookupRequest(const QString& socketPath, const QString& term, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath, QIODevice::WriteOnly);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        qCInfo(lcHandOver, "no program takes terms at %s: %s", qUtf8Printable(socketPath),
               qUtf8Printable(socket.errorString()));
        return false;
    }
    socket.write(encodeLookupRequest(term));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            qCInfo(lcHandOver, "the term did not reach %s: %s", qUtf8Printable(socketPath),
                   qUtf8Printable(socket.errorString()));
            return false;
        }
    socket.disconnectFromServer();
    qCInfo(lcHandOver, "handed \"%s\" to the program at %s", qUtf8Printable(term),
           qUtf8Printable(socketPath));
    return true;
}

} // namespace lexivane
