#include "ProgramMain.h"

#include "ProgramIcon.h"
#include "StartUpSequence.h"
#include "core/history/HistoryFile.h"
#include "core/platform/ProgramVersion.h"
#include "core/platform/SingleInstance.h"
#include "core/store/DictionaryPath.h"
#include "ui/desktop/QtDesktop.h"

#include <QApplication>
#include <QFileInfo>

namespace lexivane {

int runProgram(QApplication& app, const QString& term, bool popup)
{
    QApplication::setApplicationVersion(kProgramVersion);
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QString::fromUtf16(kDesktopEntryName));

    QtDesktop desktop;
    const DictionaryPlaces places = defaultDictionaryPlaces();
    AppContext context{.desktop = desktop, .dictionaryPlaces = places};
    context.applicationName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    context.historyFilePath = defaultHistoryFilePath();

    // The claim is held until the program has ended, farewell window included. The
    // data folder is the history's.
    SingleInstance instance(context.applicationName, SingleInstance::runtimeFolder(),
                            context.historyFilePath.isEmpty()
                                ? QString()
                                : QFileInfo(context.historyFilePath).absolutePath());
    const std::unique_ptr<RunningProgram> program =
        startProgram(context, findDictionary(places), instance, term, popup);
    // A second start has asked to end already; the loop then ends at once.
    return app.exec();
}

} // namespace lexivane
