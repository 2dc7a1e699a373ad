// A stand-in for the program's own main, for the test of leaving it during Save
// All: the whole start-up over a dictionary whose pages a server of the test's
// keeps waiting, Save All asked for and answered Yes, and, when a line comes on
// standard input, File, Exit and the farewell window's Exit. The process then ends
// as the program's does, its state and the application torn down in turn; the
// test measures how long that takes.
#include "app/StartUpSequence.h"
#include "core/platform/AppContext.h"
#include "core/platform/SingleInstance.h"
#include "features/saving/SavedEntriesCommand.h"
#include "support/Controls.h"
#include "support/EndingDesktop.h"
#include "support/MainWindowHarness.h"
#include "support/RecordingDesktop.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/dialogs/ReferAFriendWindow.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace lexivane;
using namespace lexivane::testing;

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    registerLocalScheme();
    QApplication app(argc, argv);
    if (argc != 5)
        return 2;
    // The dictionary, the maker's site, the lock folder, Save All's time for a page.
    const QString dictionaryPath = QString::fromLocal8Bit(argv[1]);
    EndingDesktop desktop;
    // The maker's site is the slow test server, reached as online.
    desktop.recorded.online = true;
    AppContext context{.desktop = desktop};
    context.applicationName = QStringLiteral("exitprobe");
    context.endpoints.makerSite = QString::fromLocal8Bit(argv[2]);
    SingleInstance instance(context.applicationName, QString::fromLocal8Bit(argv[3]));
    std::unique_ptr<RunningProgram> program = startProgram(context, dictionaryPath, instance);
    if (!program)
        return 3;

    if (auto* command = program->mainWindow.findChild<SavedEntriesCommand*>())
        command->setSaveAllTimeout(QString::fromLocal8Bit(argv[4]).toInt());
    desktop.recorded.answers.enqueue(MessageAnswer::Yes);
    controlNamed<QAction>(program->mainWindow, "saveAllEntriesAction")->trigger();
    std::puts("saving");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        input.setEnabled(false);
        controlNamed<QAction>(program->mainWindow, "exitAction")->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* farewell = qobject_cast<ReferAFriendWindow*>(w))
                controlNamed<QPushButton>(*farewell, "exitButton")->click();
    });
    const int status = QApplication::exec();
    std::puts("ending");
    std::fflush(stdout);
    return status;
}
