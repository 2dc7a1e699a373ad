#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace lexivane {

// The running program's end of the term hand-over: a local socket that only the
// same user can reach, where each later start of the program sends one request
// line (LookupRequests.h). A well-formed request gives termReceived, or
// popupTermReceived for the popup; anything else is logged (lexivane.handover)
// and dropped.
class LookupRequestServer final : public QObject
{
    Q_OBJECT
public:
    explicit LookupRequestServer(QObject* parent = nullptr);
    ~LookupRequestServer() override;

    // Listens at path. The caller holds the single-instance claim, so a socket
    // found there was left by an instance that has ended and is replaced.
    bool listen(const QString& path);
    // Takes no more requests; the socket file goes.
    void close();
    bool isListening() const;

Q_SIGNALS:
    void termReceived(const QString& term);
    // The term is to be shown in the look-up popup; it may be empty.
    void popupTermReceived(const QString& term);
    // What was wrong with a connection that brought no request.
    void requestIgnored(const QString& problem);

private:
    void takeConnections();
    void readRequest(QLocalSocket* connection);
    void ignore(QLocalSocket* connection, const QString& problem);

    QLocalServer* server_;
};

} // namespace lexivane
