#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QUrlQuery>
#include <memory>

namespace lexivane::testing {

// A small web server on 127.0.0.1 that stands in for the entry pages, the maker's
// site and the search engine. It answers every GET with a page whose title is
// "Page <path>" (or what setPage or setErrorPage gave) and keeps every request it received.
class LoopbackWebServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString path;
        // The query as it came, before any decoding.
        QByteArray rawQuery;
    };

    enum class Scheme
    {
        Http,
        // TLS with a self-signed certificate for 127.0.0.1, which no browser trusts.
        Https,
    };

    explicit LoopbackWebServer(Scheme scheme = Scheme::Http);

    // "http://127.0.0.1:<port>" (or https), the base of every address it serves.
    QString base() const;
    QString address(const QString& path) const { return base() + path; }

    void setPage(const QString& path, const QByteArray& html) { pages_.insert(path, html); }
    // The path answers with this HTTP error status and its page, as a server
    // that is up but has no such page does.
    void setErrorPage(const QString& path, int status, const QByteArray& html)
    {
        pages_.insert(path, html);
        statuses_.insert(path, status);
    }

    // The path answers with a redirect (302) to another address.
    void setRedirect(const QString& path, const QString& to) { redirects_.insert(path, to); }
    // The path is never answered, as a server that hangs.
    void setSilent(const QString& path) { silent_.insert(path); }
    // The path is answered only once released, as a slow server's page comes late.
    void hold(const QString& path) { held_.insert(path); }
    // Answers the requests for the path that wait, and every later one at once.
    void release(const QString& path);
    // How many requests for the path wait for release.
    qsizetype waiting(const QString& path) const;
    // Stops answering anything, as a server that went down, and starts again on
    // the same port.
    void stop();
    void restart();

    QList<Request> requests;
    QList<Request> requestsFor(const QString& path) const;
    // The fields of a form submission, in the order they arrived, decoded as a
    // browser's form encoding is: '+' is a blank, then percent escapes of UTF-8.
    static QList<std::pair<QString, QString>> formFields(const QByteArray& rawQuery);

private:
    void serve(class QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path);

    Scheme scheme_;
    std::unique_ptr<QTcpServer> server_;
    QHash<QString, QByteArray> pages_;
    QHash<QString, int> statuses_;
    QHash<QString, QString> redirects_;
    QSet<QString> silent_;
    QSet<QString> held_;
    QList<std::pair<QPointer<QTcpSocket>, QString>> waiting_;
    quint16 port_ = 0;
};

} // namespace lexivane::testing
