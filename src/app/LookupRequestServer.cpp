#include "LookupRequestServer.h"

#include "HandOverLog.h"
#include "LookupRequests.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

namespace lexivane {

namespace {

// A sender writes its one line at once; a connection still open after this long
// is not one of ours.
constexpr int kConnectionTimeoutMs = 5000;

} // namespace

LookupRequestServer::LookupRequestServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &LookupRequestServer::takeConnections);
}

LookupRequestServer::~LookupRequestServer() = default;

bool LookupRequestServer::listen(const QString& path)
{
    if (path.isEmpty()) {
        qCInfo(lcHandOver, "no private folder for a socket: later starts cannot hand terms over");
        return false;
    }
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        qCWarning(lcHandOver, "cannot take terms at %s: %s", qUtf8Printable(path),
                  qUtf8Printable(server_->errorString()));
        return false;
    }
    qCInfo(lcHandOver, "taking terms at %s", qUtf8Printable(path));
    return true;
}

void LookupRequestServer::close()
{
    server_->close();
}

bool LookupRequestServer::isListening() const
{
    return server_->isListening();
}

void LookupRequestServer::takeConnections()
{
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
        // Reading stops once more than a request's worth waits without a line end.
        connection->setReadBufferSize(kMaxLookupRequestBytes + 1);
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection] { readRequest(connection); });
        // The sender may be gone before its line has been read: what it wrote is
        // still there to read.
        connect(connection, &QLocalSocket::disconnected, this, [this, connection] {
            readRequest(connection);
            connection->deleteLater();
        });
        QTimer::singleShot(kConnectionTimeoutMs, connection, [this, connection] {
            ignore(connection,
                   QStringLiteral("not complete within %1 ms").arg(kConnectionTimeoutMs));
        });
        readRequest(connection);
    }
}

void LookupRequestServer::readRequest(QLocalSocket* connection)
{
    if (!connection->canReadLine()) {
        if (connection->bytesAvailable() > kMaxLookupRequestBytes)
            ignore(connection, QStringLiteral("longer than %1 bytes").arg(kMaxLookupRequestBytes));
        else if (connection->state() == QLocalSocket::UnconnectedState &&
                 connection->bytesAvailable() > 0)
            ignore(connection, QStringLiteral("without its line end"));
        return;
    }
    QByteArray line = connection->readLine(kMaxLookupRequestBytes + 2);
    // One request a connection: whatever follows it is not read.
    connection->abort();
    if (line.endsWith('\n'))
        line.chop(1);
    const DecodedLookupRequest request = decodeLookupRequest(line);
    if (!request.term) {
        ignore(connection, request.problem);
        return;
    }
    if (request.kind == LookupRequestKind::Popup) {
        qCInfo(lcHandOver, "received the term \"%s\" for the popup", qUtf8Printable(*request.term));
        Q_EMIT popupTermReceived(*request.term);
        return;
    }
    qCInfo(lcHandOver, "received the term \"%s\"", qUtf8Printable(*request.term));
    Q_EMIT termReceived(*request.term);
}

void LookupRequestServer::ignore(QLocalSocket* connection, const QString& problem)
{
    qCInfo(lcHandOver, "ignored a request: %s", qUtf8Printable(problem));
    connection->abort();
    Q_EMIT requestIgnored(problem);
}

} // namespace lexivane
