#include "ExitSequence.h"

#include "ReferAFriendWindow.h"
#include "mainwindow/MainWindow.h"
#include "widgets/ShutDownProgram.h"

#include <QPointer>

namespace lexivane {

void wireExitSequence(MainWindow& mainWindow)
{
    QObject::connect(&mainWindow, &MainWindow::exitRequested, &mainWindow,
                     [&mainWindow] { mainWindow.close(); });

    auto farewell = std::make_shared<QPointer<ReferAFriendWindow>>();
    QObject::connect(&mainWindow, &MainWindow::unloading, &mainWindow, [&mainWindow, farewell] {
        if (shutDownInProgress())
            return;
        // The refer-a-friend window shows before the main window is gone, so the
        // program always has a window left and keeps running.
        if (!*farewell) {
            auto* window = new ReferAFriendWindow(mainWindow.context());
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->load();
            *farewell = window;
        }
        (*farewell)->show();
        mainWindow.closeChildWindows();
    });
}

} // namespace lexivane
