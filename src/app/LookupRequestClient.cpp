/*
 * Hands one look-up term from a later start of the program to the instance already listening on a
 * local socket. Before connecting, it checks the socket file with lstat. After connecting, it
 * checks the peer with SO_PEERCRED, so the term is written only when both the file and the process
 * belong to the effective user. A single deadline covers the connect and every write. The outcome
 * comes back as Delivered, NoProgram or OtherUser and is logged under lcHandOver.
 */
#include "LookupRequestClient.h"

#include "HandOverLog.h"
#include "LookupRequests.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexivane {

namespace {

// A socket file there that is not this user's socket.
bool foreignSocketFile(const QString& path)
{
    // lstat does not follow links, so a symbolic link counts as foreign. A missing file gives
    // false here, and the failed connect then reports NoProgram.
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return !S_ISSOCK(status.st_mode) || status.st_uid != ::geteuid();
}

// Whether the process at the other end of the connection runs as this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    // A failing getsockopt counts the same as another user, so the term is withheld when the peer
    // cannot be checked.
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
               0 &&
           peer.uid == ::geteuid();
}

} // namespace

HandOverResult sendLookupRequest(const QString& socketPath, const QString& term, int timeoutMs,
                                 LookupRequestKind kind)
{
    if (socketPath.isEmpty())
        return HandOverResult::NoProgram;
    if (foreignSocketFile(socketPath)) {
        qCWarning(lcHandOver, "%s is not this user's socket: the term is not sent",
                  qUtf8Printable(socketPath));
        return HandOverResult::OtherUser;
    }
    // Each wait gets only what is left. With 1000 ms and a connect that took 300 ms, the writes
    // get at most 700 ms. A negative timeoutMs makes the deadline never expire, and
    // remainingTime() then returns -1, so the waits have no limit.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath, QIODevice::WriteOnly);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        qCInfo(lcHandOver, "no program takes terms at %s: %s", qUtf8Printable(socketPath),
               qUtf8Printable(socket.errorString()));
        return HandOverResult::NoProgram;
    }
    if (!peerIsThisUser(socket)) {
        // abort() drops the connection at once without flushing anything.
        socket.abort();
        qCWarning(lcHandOver, "the program at %s runs as another user: the term is not sent",
                  qUtf8Printable(socketPath));
        return HandOverResult::OtherUser;
    }
    socket.write(encodeLookupRequest(term, kind));
    // Waits until every byte has left. A timeout or error part way counts as no program.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            qCInfo(lcHandOver, "the term did not reach %s: %s", qUtf8Printable(socketPath),
                   qUtf8Printable(socket.errorString()));
            return HandOverResult::NoProgram;
        }
    // Reached only after all bytes are written, so the request is complete before the connection
    // closes.
    socket.disconnectFromServer();
    qCInfo(lcHandOver, "handed \"%s\" to the program at %s", qUtf8Printable(term),
           qUtf8Printable(socketPath));
    return HandOverResult::Delivered;
}

} // namespace lexivane
