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

using namespace lexivane;

namespace {

// n copies of a one-character text.
QString times(qsizetype n, const QString& one)
{
    return one.repeated(n);
}

const QString kClef = QString::fromUtf8("\U0001D11E"); // outside the BMP: two UTF-16 units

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
    void serverIgnoresWhatIsNoRequest_data();
    void serverIgnoresWhatIsNoRequest();
    void onlyTheUserReachesTheSocket();
    void sendingWithNoProgramListeningFails();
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
    QVERIFY(sendLookupRequest(path, "Aura", 5000));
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
    QVERIFY(!sendLookupRequest(folder.filePath("lexivane.socket"), "tarot", 500));
}

QTEST_GUILESS_MAIN(LookupRequestsTest)
#include "tst_lookup_requests.moc"
