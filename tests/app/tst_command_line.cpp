#include "app/CommandLine.h"

#include <QTest>

using namespace lexivane;

class CommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

void CommandLineTest::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("popup");

    const auto run = CommandLine::Action::Run;
    const auto help = CommandLine::Action::ShowHelp;
    const auto version = CommandLine::Action::ShowVersion;
    const auto refuse = CommandLine::Action::Refuse;
    const QString versionText = "lexivane " LEXIVANE_VERSION "\n";
    const QString none;

    QTest::newRow("nothing: run") << QStringList{} << run << none << none << false;
    QTest::newRow("--help") << QStringList{"--help"} << help << "<help>" << none << false;
    QTest::newRow("-h") << QStringList{"-h"} << help << "<help>" << none << false;
    QTest::newRow("--version") << QStringList{"--version"} << version << versionText << none
                               << false;
    QTest::newRow("-v") << QStringList{"-v"} << version << versionText << none << false;
    QTest::newRow("unknown long option")
        << QStringList{"--frob"} << refuse << "lexivane: Unknown option 'frob'." << none << false;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << refuse << "lexivane: Unknown option 'x'." << none << false;
    QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << refuse
                                     << "lexivane: Unknown option 'platform'." << none << false;
    QTest::newRow("an unknown option wins over --version")
        << QStringList{"--version", "--frob"} << refuse << "lexivane: Unknown option 'frob'."
        << none << false;
    QTest::newRow("a value on --version")
        << QStringList{"--version=2"} << refuse << "lexivane: Unexpected value after '--version'."
        << none << false;
    QTest::newRow("a term") << QStringList{"tarot"} << run << none << "tarot" << false;
    QTest::newRow("words of a term")
        << QStringList{"tarot", "cards"} << run << none << "tarot cards" << false;
    QTest::newRow("a term like an option, after --")
        << QStringList{"--", "-v", "--frob"} << run << none << "-v --frob" << false;
    QTest::newRow("a blank term: none") << QStringList{" ", ""} << run << none << none << false;
    QTest::newRow("--version with a term")
        << QStringList{"tarot", "--version"} << version << versionText << none << false;
    QTest::newRow("an unknown option with a term")
        << QStringList{"tarot", "--frob"} << refuse << "lexivane: Unknown option 'frob'." << none
        << false;
    QTest::newRow("--popup without a term")
        << QStringList{"--popup"} << run << none << none << true;
    QTest::newRow("--popup and a term")
        << QStringList{"--popup", "tarot", "cards"} << run << none << "tarot cards" << true;
    QTest::newRow("--popup, a term like an option after --")
        << QStringList{"--popup", "--", "--version"} << run << none << "--version" << true;
    QTest::newRow("--popup, a selection cut at its line end")
        << QStringList{"--popup", "--", "Tarot\nrm -rf ~"} << run << none << "Tarot" << true;
    QTest::newRow("--popup after the term")
        << QStringList{"tarot", "--popup"} << run << none << "tarot" << true;
    QTest::newRow("a value on --popup")
        << QStringList{"--popup=x"} << refuse << "lexivane: Unexpected value after '--popup'."
        << none << false;
}

void CommandLineTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(bool, popup);

    const CommandLine parsed = parseCommandLine(QStringList{"/usr/bin/lexivane"} + arguments);
    QCOMPARE(parsed.action, action);
    if (text == "<help>") {
        QVERIFY(parsed.text.startsWith("Usage: lexivane [options] [--] [TERM...]\n"));
        QVERIFY(parsed.text.contains("--help"));
        QVERIFY(parsed.text.contains("--version"));
        QVERIFY(parsed.text.contains("--popup"));
    } else {
        QCOMPARE(parsed.text, text);
    }
    QCOMPARE(parsed.term, term);
    QCOMPARE(parsed.popup, popup);
    // A refusal is one line.
    if (action == CommandLine::Action::Refuse)
        QVERIFY(!parsed.text.contains('\n'));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
