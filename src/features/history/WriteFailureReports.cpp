/*
 * Forwards each writeFailed signal of the lists to the main window's showStatusMessage, with the
 * window as the connection's context.
 */
#include "WriteFailureReports.h"

#include "core/history/HistoryAndFavorites.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

void reportWriteFailures(HistoryAndFavorites& lists, MainWindow& mainWindow)
{
    QObject::connect(&lists, &HistoryAndFavorites::writeFailed, &mainWindow,
                     &MainWindow::showStatusMessage);
}

} // namespace lexivane
