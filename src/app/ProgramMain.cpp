#include "ProgramMain.h"

#include "StartUpSequence.h"
#include "platform/QtDesktop.h"
#include "platform/SingleInstance.h"
#include "store/DictionaryPath.h"

#include <QApplication>
#include <QFileInfo>

namespace lexivane {

int runProgram(QApplication& app)
{
    QtDesktop desktop;
    AppContext context{.desktop = desktop, .dictionaryPath = defaultDictionaryPath()};
    context.applicationName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();

    // The claim is held until the program has ended, farewell window included.
    SingleInstance instance(context.applicationName);
    const std::unique_ptr<RunningProgram> program = startProgram(context, instance);
    // A second start has asked to end already; the loop then ends at once.
    return app.exec();
}

} // namespace lexivane
