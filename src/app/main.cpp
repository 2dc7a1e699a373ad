#include "ProgramMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The web panes share OpenGL contexts, which must be set up before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexivane"));
    return lexivane::runProgram(app);
}
