/*
 * Turns the program's argument list into a CommandLine value, and prints the answer when that
 * value asks for something other than a run. parseCommandLine knows only -h/--help, -v/--version
 * and --popup. Any other option makes the parse fail and becomes a Refuse whose text is the
 * parser's error with "lexivane: " in front. Help is checked before version, and version before a
 * run. For a run, the positional words become the look-up term through lookupTermFromWords.
 * answerCommandLine writes a refusal to err and any other text to out, then maps the outcome to an
 * exit status.
 */
#include "CommandLine.h"

#include "LookupRequests.h"
#include "core/platform/ProgramVersion.h"

#include <QCommandLineParser>

namespace lexivane {

namespace {

// Printed as it stands by answerCommandLine through fputs, which adds no newline, so the text
// itself must end with one.
const QString kHelp =
    QStringLiteral("Usage: lexivane [options] [--] [TERM...]\n"
                   "A desktop dictionary of occult terms.\n"
                   "\n"
                   "Options:\n"
                   "  -h, --help     Show this help and exit.\n"
                   "  -v, --version  Show the version and exit.\n"
                   "  --popup        Show TERM in a small window near the mouse pointer instead\n"
                   "                 of the main window; Escape closes it.\n"
                   "\n"
                   "Arguments:\n"
                   "  TERM           Look TERM up as if typed into the search box and entered,\n"
                   "                 in the running Lexivane if there is one. Several words\n"
                   "                 are joined by single spaces; put -- before a term that\n"
                   "                 begins with a dash.\n");

// Every refusal starts with the program's name, so the one line on stderr says where it came from.
CommandLine refuse(const QString& reason)
{
    return {.action = CommandLine::Action::Refuse, .text = QStringLiteral("lexivane: ") + reason};
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-platform" is one unknown option, not eight.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption popup(QStringLiteral("popup"), QString());
    parser.addOption(popup);
    // parse() rather than process(): a failure returns here instead of exiting, and the first
    // argument is taken as the program name and skipped.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    // When both -h and -v are given, the help wins.
    if (parser.isSet(help))
        return {.action = CommandLine::Action::ShowHelp, .text = kHelp};
    if (parser.isSet(version))
        return {.action = CommandLine::Action::ShowVersion,
                .text = QStringLiteral("lexivane ") + kProgramVersion + u'\n'};
    // Words after "--" are positional even when they begin with a dash, so they reach the term.
    return {.action = CommandLine::Action::Run,
            .text = {},
            .term = lookupTermFromWords(parser.positionalArguments()),
            .popup = parser.isSet(popup)};
}

int answerCommandLine(const CommandLine& commandLine, std::FILE* out, std::FILE* err)
{
    // A refusal's text carries no newline, so one is added here, and the status is 2.
    if (commandLine.action == CommandLine::Action::Refuse) {
        std::fprintf(err, "%s\n", commandLine.text.toLocal8Bit().constData());
        return 2;
    }
    // Help and version texts already end in a newline. With Run the text is empty, so only the
    // flush happens.
    std::fputs(commandLine.text.toLocal8Bit().constData(), out);
    // A failed flush also gives 2, so output that could not be written does not exit with 0.
    return std::fflush(out) == 0 ? 0 : 2;
}

} // namespace lexivane
