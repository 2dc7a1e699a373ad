#include "LoopbackWebServer.h"

#include <QFile>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace lexivane::testing {

namespace {

// Reads a file from the fixture directory; a missing file ends the run at once.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(LEXIVANE_BROWSER_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the loopback web server has no %s", name);
    return file.readAll();
}

// Https loads the fixture certificate and elliptic-curve key and asks no certificate of clients.
std::unique_ptr<QTcpServer> serverFor(LoopbackWebServer::Scheme scheme)
{
    if (scheme == LoopbackWebServer::Scheme::Http)
        return std::make_unique<QTcpServer>();
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(fixture("loopback.crt")));
    tls.setPrivateKey(QSslKey(fixture("loopback.key"), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(tls);
    return server;
}

} // namespace

LoopbackWebServer::LoopbackWebServer(Scheme scheme) : scheme_(scheme), server_(serverFor(scheme))
{
    if (!server_->listen(QHostAddress::LocalHost))
        qFatal("the loopback web server cannot listen: %s", qPrintable(server_->errorString()));
    port_ = server_->serverPort();
    // A TLS connection is pending only once its handshake is done.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // Drains every pending socket, since one signal may stand for several connections.
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackWebServer::base() const
{
    return (scheme_ == Scheme::Http ? QStringLiteral("http://127.0.0.1:%1")
                                    : QStringLiteral("https://127.0.0.1:%1"))
        .arg(port_);
}

// Closing only the listener would leave open connections answering, so sockets parented to the
// listener are aborted too.
void LoopbackWebServer::stop()
{
    server_->close();
    for (QTcpSocket* socket : server_->findChildren<QTcpSocket*>())
        socket->abort();
}

void LoopbackWebServer::restart()
{
    // Reuses the first port so addresses handed out before stop still reach the server.
    if (!server_->listen(QHostAddress::LocalHost, port_))
        qFatal("the loopback web server cannot listen again: %s",
               qPrintable(server_->errorString()));
}

QList<LoopbackWebServer::Request> LoopbackWebServer::requestsFor(const QString& path) const
{
    QList<Request> found;
    for (const Request& r : requests) {
        if (r.path == path)
            found.append(r);
    }
    return found;
}

// Example: "q=a+b%C3%A9&x=1" gives ("q", "a bé") and ("x", "1").
QList<std::pair<QString, QString>> LoopbackWebServer::formFields(const QByteArray& rawQuery)
{
    QList<std::pair<QString, QString>> fields;
    const auto decode = [](QByteArray part) {
        part.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    };
    for (const QByteArray& pair : rawQuery.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        fields.append({decode(pair.left(equals)), decode(pair.mid(equals + 1))});
    }
    return fields;
}

// Each connection carries one request, as every answer closes it.
void LoopbackWebServer::serve(QTcpSocket* socket)
{
    // The whole head has to be there; the rest of it comes with a later read.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // The partial head is kept on the socket itself, so several sockets can be mid-read at once.
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;

    // "GET /search?q=x HTTP/1.1" gives target "/search?q=x", path "/search" and rawQuery "q=x".
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray target = requestLine.value(1);
    const qsizetype mark = target.indexOf('?');
    Request request;
    request.path = QString::fromUtf8(mark < 0 ? target : target.left(mark));
    request.rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
    // Recorded before the silent and held checks, so tests see requests that never get an answer.
    requests.append(request);
    if (silent_.contains(request.path))
        return;
    if (held_.contains(request.path)) {
        waiting_.append({socket, request.path});
        return;
    }
    answer(socket, request.path);
}

void LoopbackWebServer::release(const QString& path)
{
    held_.remove(path);
    // Empties waiting_ first and puts back entries for other paths; a null QPointer means the
    // socket was deleted after a disconnect and is dropped.
    const auto waiting = std::exchange(waiting_, {});
    for (const auto& [socket, waitingFor] : waiting) {
        if (waitingFor != path)
            waiting_.append({socket, waitingFor});
        else if (socket)
            answer(socket, path);
    }
}

qsizetype LoopbackWebServer::waiting(const QString& path) const
{
    // Deleted sockets are not counted, so a browser that gave up lowers the count.
    return std::count_if(waiting_.cbegin(), waiting_.cend(),
                         [&path](const auto& w) { return w.first && w.second == path; });
}

void LoopbackWebServer::answer(QTcpSocket* socket, const QString& path)
{
    Request request{path, {}};
    // A redirect wins over any page or status set for the same path.
    if (const auto to = redirects_.constFind(request.path); to != redirects_.cend()) {
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + to->toUtf8() +
                      "\r\nCache-Control: no-store\r\nConnection: close\r\n"
                      "Content-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    QByteArray body = pages_.value(request.path);
    // An error page given empty html also gets this generated page, with its error status.
    if (body.isEmpty()) {
        body = "<html><head><title>Page " + request.path.toUtf8() + "</title></head><body><p>" +
               request.path.toUtf8() + "</p></body></html>";
    }
    const int status = statuses_.value(request.path, 200);
    // Any status other than 200 gets the reason phrase "Error".
    socket->write("HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                  "\r\nContent-Type: text/html; charset=utf-8\r\n"
                  "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
}

} // namespace lexivane::testing
