#include "StartUpSequence.h"

#include "LookupRequestClient.h"
#include "Wiring.h"
#include "core/offline/SaveAllPlan.h"
#include "core/offline/SavedFolder.h"
#include "core/outreach/UpdateReminder.h"
#include "core/platform/SingleInstance.h"
#include "features/lookup/LookupCommands.h"
#include "ui/widgets/KeptGeometry.h"
#include "ui/widgets/ShutDownProgram.h"

#include <QLoggingCategory>

namespace lexivane {

namespace {

Q_LOGGING_CATEGORY(lcStartUp, "lexivane.startup", QtWarningMsg)

const QString kAlreadyRunning = QStringLiteral("Application is already running");
const QString kRunningForThisUser = QStringLiteral("Lexivane is already running for this user");

// A second start ends within a second, the hand-over included.
constexpr int kHandOverTimeoutMs = 500;

} // namespace

RunningProgram::RunningProgram(const AppContext& context, std::unique_ptr<Settings> kept,
                               const QString& dictionaryPath, bool online)
    : settings(std::move(kept)), dictionary(dictionaryPath), onlineAtStart(online),
      // The dictionary's addresses name the saved files again, should the index be lost.
      savedPages(
          defaultSavedFolder(),
          [snapshot = dictionary.current().snapshot] { return entryAddressesOf(*snapshot); }),
      mainWindow(context, dictionary, *settings),
      browsers(mainWindow.childArea(), context, *settings, entryOnScreen, online,
               [this] { return mainWindow.hostDimensions(); })
{
}

std::unique_ptr<RunningProgram> startProgram(const AppContext& context,
                                             const QString& dictionaryPath,
                                             SingleInstance& instance, const QString& term)
{
    // A program of another user behind the socket is never handed a term: this start
    // goes on as if no program were running.
    bool claimed = instance.claim();
    if (!claimed && !term.isEmpty()) {
        switch (sendLookupRequest(instance.handOverSocketPath(), term, kHandOverTimeoutMs)) {
        case HandOverResult::Delivered:
            qCInfo(lcStartUp, "another instance holds %s and took the term",
                   qUtf8Printable(instance.lockFilePath()));
            shutDownProgram(context.desktop);
            return nullptr;
        case HandOverResult::OtherUser:
            claimed = true;
            break;
        case HandOverResult::NoProgram:
            break;
        }
    }
    if (!claimed) {
        qCInfo(lcStartUp, "another instance holds %s: \"%s\"",
               qUtf8Printable(instance.lockFilePath()), qUtf8Printable(kAlreadyRunning));
        context.desktop.showMessage(kAlreadyRunning);
        shutDownProgram(context.desktop);
        return nullptr;
    }
    // A program of this user started with another runtime folder holds the data
    // folder: it takes the term when its socket can be reached, and two programs
    // never write one history.
    if (!instance.claimDataFolder()) {
        if (!term.isEmpty() && sendLookupRequest(instance.dataFolderHandOverPath(), term,
                                                 kHandOverTimeoutMs) == HandOverResult::Delivered) {
            qCInfo(lcStartUp, "another instance holds the data folder and took the term");
            shutDownProgram(context.desktop);
            return nullptr;
        }
        qCInfo(lcStartUp, "another instance holds the data folder: \"%s\"",
               qUtf8Printable(kRunningForThisUser));
        context.desktop.showMessage(kRunningForThisUser);
        shutDownProgram(context.desktop);
        return nullptr;
    }

    // Later starts may hand over their terms from now on; they wait, as this
    // start's own term does, until the main window is up.
    auto termHandOver = std::make_unique<TermHandOver>();
    termHandOver->listen(instance.handOverSocketPath());
    if (!term.isEmpty())
        termHandOver->enqueue(term);

    // The question, when it comes, comes before any window of the program shows.
    qCInfo(lcStartUp, "update reminder");
    auto settings = std::make_unique<Settings>(context.applicationName);
    showUpdateReminder(context.desktop, *settings, context.endpoints);

    // The connection is checked once, before any window; the main window loads
    // its keywords, the home window then loads inside it, and the main window
    // shows laid out around it.
    qCInfo(lcStartUp, "main window");
    const bool online = context.desktop.isOnline();
    auto program =
        std::make_unique<RunningProgram>(context, std::move(settings), dictionaryPath, online);
    if (!context.historyFilePath.isEmpty())
        program->history.useFile(context.historyFilePath);
    SearchCommand& search = wireCommands(*program, context);
    program->mainWindow.load();
    program->browsers.showHome();
    // Where the user left it; kept again as the window unloads.
    restoreKeptGeometry(program->mainWindow, *program->settings);
    QObject::connect(&program->mainWindow, &MainWindow::unloading, &program->mainWindow,
                     [&window = program->mainWindow, &settings = *program->settings] {
                         keepGeometry(window, settings);
                     });
    program->mainWindow.show();
    program->termHandOver = std::move(termHandOver);
    program->termHandOver->attach(program->mainWindow, search);
    return program;
}

} // namespace lexivane
