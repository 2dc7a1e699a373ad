#include "ExitSequence.h"

#include "ui/dialogs/ReferAFriendWindow.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/ShutDownProgram.h"

#include <QAction>
#include <QPointer>

namespace lexivane {

void wireExitSequence(MainWindow& mainWindow, const AppContext& context)
{
    auto* exit = new QAction(QStringLiteral("E&xit"), &mainWindow);
    exit->setObjectName(QStringLiteral("exitAction"));
    QObject::connect(exit, &QAction::triggered, &mainWindow, [&mainWindow] { mainWindow.close(); });
    mainWindow.place(exit, MainWindow::Place::FileExit);
    mainWindow.bind(MainWindow::Control::ExitButton, exit);

    auto farewell = std::make_shared<QPointer<ReferAFriendWindow>>();
    QObject::connect(&mainWindow, &MainWindow::unloading, &mainWindow,
                     [&mainWindow, &context, farewell] {
                         if (shutDownInProgress())
                             return;
                         // The refer-a-friend window shows before the main window is gone, so the
                         // program always has a window left and keeps running.
                         if (!*farewell) {
                             auto* window = new ReferAFriendWindow(context);
                             window->setAttribute(Qt::WA_DeleteOnClose);
                             window->load();
                             *farewell = window;
                         }
                         // It takes the main window's place: centred over it, where the user's eyes
                         // are.
                         ReferAFriendWindow& window = **farewell;
                         // Inner areas: the frames are not known before the window shows, and the
                         // two windows' frames are alike.
                         if (!window.isVisible()) {
                             window.adjustSize();
                             QRect placed = window.rect();
                             placed.moveCenter(mainWindow.geometry().center());
                             window.setGeometry(placed);
                         }
                         window.show();
                         mainWindow.closeChildWindows();
                     });
}

} // namespace lexivane
