#include "app/LookupRequestClient.h"
#include "app/LookupRequestServer.h"
#include "app/LookupRequests.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexivane;

namespace {

// n copies of a one-character text.
QString times(qsizetype n, const QString& one)
{
    return one.repeated(n);
}

const QString kClef = QString::fromUtf8("\U0001D11E"); // outside the BMP: two UTF-16 units

// The conventional "nobody", whom root can become to listen as another user.
constexpr uid_t kOtherUser = 65534;

// A listener at path running as another user, in a child process: it takes one
// connection and reports on `report` how many bytes came in.
struct ForeignListener
{
    pid_t pid = -1;
    int report = -1;

    bool start(const QByteArray& path)
    {
        int ready[2], counted[2];
        if (::pipe(ready) != 0 || ::pipe(counted) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0 ||
                ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(listener, 1) != 0)
                ::_exit(1);
            const char one = 1;
            if (::write(ready[1], &one, 1) != 1)
                ::_exit(1);
            const int connection = ::accept(listener, nullptr, nullptr);
            long total = 0;
            char buffer[256];
            for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;)
                total += n;
            if (::write(counted[1], &total, sizeof total) != sizeof total)
                ::_exit(1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(counted[1]);
        report = counted[0];
        char byte = 0;
        const bool listening = pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return listening;
    }
    // The bytes the listener received; it ends once the connection is closed.
    long receivedBytes()
    {
        long total = -1;
        if (::read(report, &total, sizeof total) != sizeof total)
            total = -1;
        ::close(report);
        ::waitpid(pid, nullptr, 0);
        return total;
    }
};

} // namespace

class LookupRequestsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleaning_data();
    void cleaning();
    void requestsSurviveTheRoundTrip_data();
    void requestsSurviveTheRoundTrip();
    void requestLines_data();
    void requestLines();
    void popupRequestLines_data();
    void popupRequestLines();
    void serverIgnoresWhatIsNoRequest_data();
    void serverIgnoresWhatIsNoRequest();
    void onlyTheUserReachesTheSocket();
    void sendingWithNoProgramListeningFails();
    void termsGoOnlyToAProgramOfThisUser_data();
    void termsGoOnlyToAProgramOfThisUser();
};

void LookupRequestsTest::initTestCase()
{
    // Each ignored request is expected in the log.
    QLoggingCategory::setFilterRules(QStringLiteral("lexivane.handover.info=true"));
}

void LookupRequestsTest::cleaning_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("term");

    QTest::newRow("no words") << QStringList{} << QString();
    QTest::newRow("one word") << QStringList{"tarot"} << "tarot";
    QTest::newRow("words joined by one space") << QStringList{"tarot", "cards"} << "tarot cards";
    QTest::newRow("spaces inside a word kept") << QStringList{" tarot  cards "} << " tarot  cards ";
    QTest::newRow("empty word") << QStringList{""} << QString();
    QTest::newRow("blank words") << QStringList{" ", "  "} << QString();
    QTest::newRow("other white space is blank too")
        << QStringList{QString::fromUtf8("\u00a0\u3000")} << QString();
    QTest::newRow("cut at a line feed") << QStringList{"tarot\n"} << "tarot";
    QTest::newRow("cut at the first control character") << QStringList{"ta\trot\ncards"} << "ta";
    QTest::newRow("cut in a later word") << QStringList{"tarot", "ca\x1b[1mrds"} << "tarot ca";
    QTest::newRow("C1 control") << QStringList{QString::fromUtf8("ab\u0085cd")} << "ab";
    QTest::newRow("DEL") << QStringList{"ab\x7f"
                                        "cd"}
                         << "ab";
    QTest::newRow("NUL") << QStringList{QString(QChar(0)) + "ab"} << QString();
    QTest::newRow("blank before the control character") << QStringList{"  \r\ntarot"} << QString();
    QTest::newRow("non-ASCII kept")
        << QStringList{QString::fromUtf8("Äther ☽")} << QString::fromUtf8("Äther ☽");
    QTest::newRow("1000 characters kept") << QStringList{times(1000, "a")} << times(1000, "a");
    QTest::newRow("1001 characters cut") << QStringList{times(1001, "a")} << times(1000, "a");
    QTest::newRow("joined words over the length")
        << QStringList{times(600, "a"), times(600, "b")} << times(600, "a") + " " + times(399, "b");
    QTest::newRow("length counts characters, not UTF-16 units")
        << QStringList{times(1001, kClef)} << times(1000, kClef);
    QTest::newRow("a pair is not split at the limit")
        << QStringList{times(999, "a") + kClef + kClef} << times(999, "a") + kClef;
}

void LookupRequestsTest::cleaning()
{
    QFETCH(QStringList, words);
    QFETCH(QString, term);
    QCOMPARE(lookupTermFromWords(words), term);
}

void LookupRequestsTest::requestsSurviveTheRoundTrip_data()
{
    QTest::addColumn<QString>("term");
    QTest::newRow("plain") << "tarot";
    QTest::newRow("quotes and backslashes") << R"("ta\"rot\\" {"lookup": "x"})";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Äther ☽ ") + kClef;
    QTest::newRow("longest, widest") << times(1000, kClef);
    QTest::newRow("longest, most escapes") << times(1000, "\"");
}

void LookupRequestsTest::requestsSurviveTheRoundTrip()
{
    QFETCH(QString, term);
    QByteArray line = encodeLookupRequest(term);
    QVERIFY(line.endsWith('\n'));
    line.chop(1);
    QVERIFY(!line.contains('\n'));
    QVERIFY(line.size() <= kMaxLookupRequestBytes);
    const DecodedLookupRequest decoded = decodeLookupRequest(line);
    QVERIFY2(decoded.term, qPrintable(decoded.problem));
    QCOMPARE(*decoded.term, term);
}

void LookupRequestsTest::requestLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("term");

    QTest::newRow("well-formed") << QByteArray(R"({"version":1,"lookup":"tarot"})") << "tarot";
    QTest::newRow("keys in either order, spaces")
        << QByteArray(R"( { "lookup" : "tarot" , "version" : 1 } )") << "tarot";
    QTest::newRow("empty line") << QByteArray() << QString();
    QTest::newRow("not JSON") << QByteArray("tarot") << QString();
    QTest::newRow("a command line") << QByteArray("lexivane --exec rm -rf ~") << QString();
    QTest::newRow("array") << QByteArray(R"(["tarot"])") << QString();
    QTest::newRow("no version") << QByteArray(R"({"lookup":"tarot"})") << QString();
    QTest::newRow("other version") << QByteArray(R"({"version":2,"lookup":"tarot"})") << QString();
    QTest::newRow("version as text")
        << QByteArray(R"({"version":"1","lookup":"tarot"})") << QString();
    QTest::newRow("term not a string")
        << QByteArray(R"({"version":1,"lookup":["tarot"]})") << QString();
    QTest::newRow("extra key") << QByteArray(R"({"version":1,"lookup":"tarot","run":"x"})")
                               << QString();
    QTest::newRow("empty term") << QByteArray(R"({"version":1,"lookup":""})") << QString();
    QTest::newRow("blank term") << QByteArray(R"({"version":1,"lookup":"   "})") << QString();
    QTest::newRow("control character in the term")
        << QByteArray(R"({"version":1,"lookup":"ta\nrot"})") << QString();
    QTest::newRow("term too long")
        << QByteArray(R"({"version":1,"lookup":")") + QByteArray(1001, 'a') + "\"}" << QString();
    QTest::newRow("invalid UTF-8")
        << QByteArray("{\"version\":1,\"lookup\":\"ta\xff\xferot\"}") << QString();
    QTest::newRow("trailing garbage")
        << QByteArray(R"({"version":1,"lookup":"tarot"}x)") << QString();
    QTest::newRow("line over the byte limit")
        << QByteArray(R"({"version":1,"lookup":"tarot"})") + QByteArray(kMaxLookupRequestBytes, ' ')
        << QString();
}

void LookupRequestsTest::requestLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, term);
    const DecodedLookupRequest decoded = decodeLookupRequest(line);
    QCOMPARE(decoded.term.value_or(QString()), term);
    QCOMPARE(decoded.problem.isEmpty(), decoded.term.has_value());
}

void LookupRequestsTest::popupRequestLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("term");

    QTest::newRow("popup") << QByteArray(R"({"version":1,"popup":"tarot"})") << true << "tarot";
    QTest::newRow("popup with an empty term")
        << QByteArray(R"({"version":1,"popup":""})") << true << "";
    QTest::newRow("popup with a blank term")
        << QByteArray(R"({"version":1,"popup":"  "})") << false << "";
    QTest::newRow("popup with a control character")
        << QByteArray(R"({"version":1,"popup":"ta\u0007rot"})") << false << "";
    QTest::newRow("popup and lookup at once")
        << QByteArray(R"({"version":1,"popup":"a","lookup":"b"})") << false << "";
    QTest::newRow("popup without a version")
        << QByteArray(R"({"popup":"tarot","x":1})") << false << "";
    QTest::newRow("popup of another version")
        << QByteArray(R"({"version":2,"popup":"tarot"})") << false << "";
    QTest::newRow("popup term not a string")
        << QByteArray(R"({"version":1,"popup":true})") << false << "";
}

void LookupRequestsTest::popupRequestLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    QFETCH(QString, term);
    const DecodedLookupRequest decoded = decodeLookupRequest(line);
    QCOMPARE(decoded.term.has_value(), accepted);
    if (!accepted)
        return;
    QCOMPARE(*decoded.term, term);
    QCOMPARE(decoded.kind, LookupRequestKind::Popup);
    // What a start sends reads back as the same popup request.
    QByteArray sent = encodeLookupRequest(term, LookupRequestKind::Popup);
    sent.chop(1);
    const DecodedLookupRequest again = decodeLookupRequest(sent);
    QCOMPARE(again.term, decoded.term);
    QCOMPARE(again.kind, LookupRequestKind::Popup);
}

void LookupRequestsTest::serverIgnoresWhatIsNoRequest_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("logged");

    QTest::newRow("not a request") << QByteArray("tarot\n") << "not JSON";
    QTest::newRow("request of another version") << QByteArray(R"({"version":2,"lookup":"tarot"})"
                                                              "\n")
                                                << "not version 1";
    QTest::newRow("no line end before the sender leaves")
        << QByteArray(R"({"version":1,"lookup":"tarot"})") << "without its line end";
    QTest::newRow("endless line") << QByteArray(4 * kMaxLookupRequestBytes, 'a')
                                  << "longer than 8192 bytes";
}

void LookupRequestsTest::serverIgnoresWhatIsNoRequest()
{
    QFETCH(QByteArray, sent);
    QFETCH(QString, logged);

    QTemporaryDir folder;
    const QString path = folder.filePath("lexivane.socket");
    LookupRequestServer server;
    QVERIFY(server.listen(path));
    QSignalSpy received(&server, &LookupRequestServer::termReceived);
    QSignalSpy ignored(&server, &LookupRequestServer::requestIgnored);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("ignored a request: .*" + logged));
    QLocalSocket sender;
    sender.connectToServer(path);
    QVERIFY(sender.waitForConnected(5000));
    sender.write(sent);
    QVERIFY(sender.waitForBytesWritten(5000));
    sender.disconnectFromServer();
    QTRY_COMPARE(ignored.size(), 1);
    QVERIFY(received.isEmpty());

    // The server goes on taking requests.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("handed \"Aura\""));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("received the term \"Aura\""));
    QCOMPARE(sendLookupRequest(path, "Aura", 5000), HandOverResult::Delivered);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), "Aura");
}

void LookupRequestsTest::onlyTheUserReachesTheSocket()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("lexivane.socket");
    // A socket left behind by an instance that crashed is taken over.
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("taking terms at"));
    LookupRequestServer server;
    QVERIFY(server.listen(path));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    server.close();
    QVERIFY(!QFileInfo::exists(path));
}

void LookupRequestsTest::sendingWithNoProgramListeningFails()
{
    QTemporaryDir folder;
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no program takes terms"));
    QCOMPARE(sendLookupRequest(folder.filePath("lexivane.socket"), "tarot", 500),
             HandOverResult::NoProgram);
}

void LookupRequestsTest::termsGoOnlyToAProgramOfThisUser_data()
{
    QTest::addColumn<QString>("socket");
    QTest::addColumn<HandOverResult>("result");
    QTest::newRow("this user's program") << "ours" << HandOverResult::Delivered;
    // Only the file's owner is another user: the file is not trusted.
    QTest::newRow("socket file of another user") << "file" << HandOverResult::OtherUser;
    // The file is this user's, but the program at the other end is not.
    QTest::newRow("program of another user") << "peer" << HandOverResult::OtherUser;
}

void LookupRequestsTest::termsGoOnlyToAProgramOfThisUser()
{
    QFETCH(QString, socket);
    QFETCH(HandOverResult, result);
    if (socket != u"ours" && ::geteuid() != 0)
        QSKIP("acting as another user needs root");

    QTemporaryDir folder;
    // Open to all, so that another user can make its socket here.
    QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777)));
    const QString path = folder.filePath("lexivane.socket");
    const QByteArray nativePath = QFile::encodeName(path);
    LookupRequestServer server;
    QSignalSpy received(&server, &LookupRequestServer::termReceived);
    ForeignListener foreign;
    if (socket == u"peer") {
        QVERIFY(foreign.start(nativePath));
        QCOMPARE(::chown(nativePath.constData(), ::geteuid(), ::getegid()), 0);
    } else {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("taking terms at"));
        QVERIFY(server.listen(path));
        if (socket == u"file")
            QCOMPARE(::chown(nativePath.constData(), kOtherUser, kOtherUser), 0);
    }

    QCOMPARE(sendLookupRequest(path, "my secret term", 5000), result);
    if (socket == u"peer") {
        QCOMPARE(foreign.receivedBytes(), 0);
    } else if (result == HandOverResult::Delivered) {
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toString(), "my secret term");
    } else {
        QTest::qWait(100);
        QVERIFY(received.isEmpty());
    }
}

QTEST_GUILESS_MAIN(LookupRequestsTest)
#include "tst_lookup_requests.moc"
