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

    const auto run = CommandLine::Action::Run;
    const auto help = CommandLine::Action::ShowHelp;
    const auto version = CommandLine::Action::ShowVersion;
    const auto refuse = CommandLine::Action::Refuse;
    const QString versionText = "lexivane " LEXIVANE_VERSION "\n";
    const QString none;

    QTest::newRow("nothing: run") << QStringList{} << run << none << none;
    QTest::newRow("--help") << QStringList{"--help"} << help << "<help>" << none;
    QTest::newRow("-h") << QStringList{"-h"} << help << "<help>" << none;
    QTest::newRow("--version") << QStringList{"--version"} << version << versionText << none;
    QTest::newRow("-v") << QStringList{"-v"} << version << versionText << none;
    QTest::newRow("unknown long option")
        << QStringList{"--frob"} << refuse << "lexivane: Unknown option 'frob'." << none;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << refuse << "lexivane: Unknown option 'x'." << none;
    QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << refuse
                                     << "lexivane: Unknown option 'platform'." << none;
    QTest::newRow("an unknown option wins over --version")
        << QStringList{"--version", "--frob"} << refuse << "lexivane: Unknown option 'frob'."
        << none;
    QTest::newRow("a value on --version")
        << QStringList{"--version=2"} << refuse << "lexivane: Unexpected value after '--version'."
        << none;
    QTest::newRow("a term") << QStringList{"tarot"} << run << none << "tarot";
    QTest::newRow("words of a term")
        << QStringList{"tarot", "cards"} << run << none << "tarot cards";
    QTest::newRow("a term like an option, after --")
        << QStringList{"--", "-v", "--frob"} << run << none << "-v --frob";
    QTest::newRow("a blank term: none") << QStringList{" ", ""} << run << none << none;
    QTest::newRow("--version with a term")
        << QStringList{"tarot", "--version"} << version << versionText << none;
    QTest::newRow("an unknown option with a term")
        << QStringList{"tarot", "--frob"} << refuse << "lexivane: Unknown option 'frob'." << none;
}

void CommandLineTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, text);
    QFETCH(QString, term);

    const CommandLine parsed = parseCommandLine(QStringList{"/usr/bin/lexivane"} + arguments);
    QCOMPARE(parsed.action, action);
    if (text == "<help>") {
        QVERIFY(parsed.text.startsWith("Usage: lexivane [options] [--] [TERM...]\n"));
        QVERIFY(parsed.text.contains("--help"));
        QVERIFY(parsed.text.contains("--version"));
    } else {
        QCOMPARE(parsed.text, text);
    }
    QCOMPARE(parsed.term, term);
    // A refusal is one line.
    if (action == CommandLine::Action::Refuse)
        QVERIFY(!parsed.text.contains('\n'));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
