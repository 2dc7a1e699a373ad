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

    const auto run = CommandLine::Action::Run;
    const auto help = CommandLine::Action::ShowHelp;
    const auto version = CommandLine::Action::ShowVersion;
    const auto refuse = CommandLine::Action::Refuse;
    const QString versionText = "lexivane " LEXIVANE_VERSION "\n";

    QTest::newRow("nothing: run") << QStringList{} << run << "";
    QTest::newRow("--help") << QStringList{"--help"} << help << "<help>";
    QTest::newRow("-h") << QStringList{"-h"} << help << "<help>";
    QTest::newRow("--version") << QStringList{"--version"} << version << versionText;
    QTest::newRow("-v") << QStringList{"-v"} << version << versionText;
    QTest::newRow("unknown long option")
        << QStringList{"--frob"} << refuse << "lexivane: Unknown option 'frob'.";
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << refuse << "lexivane: Unknown option 'x'.";
    QTest::newRow("Qt's own option")
        << QStringList{"-platform", "xcb"} << refuse << "lexivane: Unknown option 'platform'.";
    QTest::newRow("an unknown option wins over --version")
        << QStringList{"--version", "--frob"} << refuse << "lexivane: Unknown option 'frob'.";
    QTest::newRow("a value on --version")
        << QStringList{"--version=2"} << refuse << "lexivane: Unexpected value after '--version'.";
    QTest::newRow("an argument") << QStringList{"tarot"} << refuse
                                 << "lexivane: unexpected argument 'tarot'";
}

void CommandLineTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, text);

    const CommandLine parsed = parseCommandLine(QStringList{"/usr/bin/lexivane"} + arguments);
    QCOMPARE(parsed.action, action);
    if (text == "<help>") {
        QVERIFY(parsed.text.startsWith("Usage: lexivane [options]\n"));
        QVERIFY(parsed.text.contains("--help"));
        QVERIFY(parsed.text.contains("--version"));
    } else {
        QCOMPARE(parsed.text, text);
    }
    // A refusal is one line.
    if (action == CommandLine::Action::Refuse)
        QVERIFY(!parsed.text.contains('\n'));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
