#include "CommandLine.h"
#include "ProgramMain.h"
#include "core/platform/LargeAllocations.h"
#include "core/platform/XdgVariables.h"
#include "ui/browser/LocalPageServer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The command line is read before the application exists, so that help,
    // version and a wrong option need no display and open no window.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const lexivane::CommandLine commandLine = lexivane::parseCommandLine(arguments);
    if (commandLine.action != lexivane::CommandLine::Action::Run)
        return lexivane::answerCommandLine(commandLine, stdout, stderr);

    // Before anything is allocated that would set the C library's size for large blocks.
    lexivane::returnLargeAllocationsToTheSystem();
    // Before Qt, the settings or the dictionary's places read them.
    lexivane::ignoreRelativeXdgVariables();
    // The web panes share OpenGL contexts, which must be set up before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The program's own pages have a scheme of their own, known before the application.
    lexivane::registerLocalScheme();
    // Qt sees the program's name only: the command line has been read, and a term
    // after "--" is not one of Qt's options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexivane"));
    return lexivane::runProgram(app, commandLine.term, commandLine.popup);
}
