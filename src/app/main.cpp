#include "ProgramMain.h"
#include "browser/LocalPageServer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The web panes share OpenGL contexts, which must be set up before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The program's own pages have a scheme of their own, known before the application.
    lexivane::registerLocalScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexivane"));
    return lexivane::runProgram(app);
}
