#include "StartUpSequence.h"

#include "Wiring.h"
#include "lookup/LookupCommands.h"
#include "outreach/ShutDownProgram.h"
#include "outreach/UpdateReminder.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

#include <QLoggingCategory>

namespace lexivane {

namespace {

Q_LOGGING_CATEGORY(lcStartUp, "lexivane.startup", QtWarningMsg)

const QString kAlreadyRunning = QStringLiteral("Application is already running");

} // namespace

RunningProgram::RunningProgram(AppContext& context)
    : mainWindow(context),
      browsers(mainWindow.childArea(), context, [this] { return mainWindow.hostDimensions(); })
{
}

std::unique_ptr<RunningProgram> startProgram(AppContext& context, SingleInstance& instance)
{
    if (!instance.claim()) {
        qCInfo(lcStartUp, "another instance holds %s: \"%s\"",
               qUtf8Printable(instance.lockFilePath()), qUtf8Printable(kAlreadyRunning));
        context.desktop.showMessage(kAlreadyRunning);
        shutDownProgram(context.desktop);
        return nullptr;
    }

    // The question, when it comes, comes before any window of the program shows.
    qCInfo(lcStartUp, "update reminder");
    SettingsStore settings(context.applicationName);
    showUpdateReminder(context.desktop, settings, context.endpoints);

    // The main window loads first (connection check, keywords); the home window
    // then loads inside it, and the main window shows laid out around it.
    qCInfo(lcStartUp, "main window");
    auto program = std::make_unique<RunningProgram>(context);
    wireCommands(program->mainWindow, context, program->browsers);
    program->mainWindow.load();
    program->browsers.showHome();
    program->mainWindow.show();
    return program;
}

} // namespace lexivane
