#include "StartUpSequence.h"

#include "LookupRequestClient.h"
#include "Wiring.h"
#include "core/history/EntriesRead.h"
#include "core/offline/SaveAllPlan.h"
#include "core/offline/SavedFolder.h"
#include "core/outreach/UpdateReminder.h"
#include "core/platform/SingleInstance.h"
#include "features/lookup/DisplayCommand.h"
#include "features/lookup/KeywordListing.h"
#include "features/lookup/LookupCommands.h"
#include "features/lookup/LookupMessages.h"
#include "features/lookup/SearchCommand.h"
#include "ui/widgets/KeptGeometry.h"
#include "ui/widgets/ShutDownProgram.h"

#include <QLoggingCategory>

namespace lexivane {

namespace {

Q_LOGGING_CATEGORY(lcStartUp, "lexivane.startup", QtWarningMsg)

const QString kAlreadyRunning = QStringLiteral("Application is already running");

// A second start ends within a second, the hand-over included.
constexpr int kHandOverTimeoutMs = 500;

} // namespace

// The popup's command and what its links and buttons ask of the rest of the program.
void wirePopup(RunningProgram& program, const AppContext& context);
// "Open in Lexivane": the main window shows the page the popup showed.
void showInMainWindow(RunningProgram& program, const ShownPage& page);

RunningProgram::RunningProgram(const AppContext& context, std::unique_ptr<Settings> kept,
                               const QString& dictionaryPath, bool online)
    : settings(std::move(kept)), dictionary(dictionaryPath), onlineAtStart(online),
      // The dictionary's addresses name the saved files again, should the index be lost.
      savedPages(
          defaultSavedFolder(), diskWorker,
          [snapshot = dictionary.current().snapshot] { return entryAddressesOf(*snapshot); }),
      browsers(mainWindow.childArea(), context, *settings, entryOnScreen, online,
               [this] { return mainWindow.hostDimensions(); })
{
}

std::unique_ptr<RunningProgram> startProgram(const AppContext& context,
                                             const QString& dictionaryPath,
                                             SingleInstance& instance, const QString& term,
                                             bool popup)
{
    // A program of another user behind the socket is never handed a term: this start
    // goes on as if no program were running.
    bool claimed = instance.claim();
    if (!claimed && (popup || !term.isEmpty())) {
        const LookupRequestKind kind = popup ? LookupRequestKind::Popup : LookupRequestKind::Lookup;
        switch (sendLookupRequest(instance.handOverSocketPath(), term, kHandOverTimeoutMs, kind)) {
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
        const LookupRequestKind kind = popup ? LookupRequestKind::Popup : LookupRequestKind::Lookup;
        if ((popup || !term.isEmpty()) &&
            sendLookupRequest(instance.dataFolderHandOverPath(), term, kHandOverTimeoutMs, kind) ==
                HandOverResult::Delivered) {
            qCInfo(lcStartUp, "another instance holds the data folder and took the term");
            shutDownProgram(context.desktop);
            return nullptr;
        }
        // As when the runtime folder's lock is held: the same message, for the same
        // cause seen from another session.
        qCInfo(lcStartUp, "another instance holds the data folder: \"%s\"",
               qUtf8Printable(kAlreadyRunning));
        context.desktop.showMessage(kAlreadyRunning);
        shutDownProgram(context.desktop);
        return nullptr;
    }

    // Later starts may hand over their terms from now on; they wait, as this
    // start's own term does, until the main window is up.
    auto termHandOver = std::make_unique<TermHandOver>();
    termHandOver->listen(instance.handOverSocketPath());
    if (!term.isEmpty() && !popup)
        termHandOver->enqueue(term);

    // The question, when it comes, comes before any window of the program shows;
    // the popup asks nothing, and leaves it to the main window's start.
    auto settings = std::make_unique<Settings>(context.applicationName);
    if (!popup) {
        qCInfo(lcStartUp, "update reminder");
        showUpdateReminder(context.desktop, *settings, context.endpoints);
    }

    // The connection is checked once, before any window.
    const bool online = context.desktop.isOnline();
    auto program =
        std::make_unique<RunningProgram>(context, std::move(settings), dictionaryPath, online);
    if (!context.historyFilePath.isEmpty())
        program->history.useFile(context.historyFilePath, program->diskWorker);
    program->lookups.emplace(wireCommands(*program, context));
    wirePopup(*program, context);
    program->termHandOver = std::move(termHandOver);
    RunningProgram* running = program.get();
    QObject::connect(program->termHandOver.get(), &TermHandOver::mainWindowWanted,
                     program->termHandOver.get(),
                     [running, &context] { showMainWindow(*running, context); });
    QObject::connect(program->termHandOver.get(), &TermHandOver::popupRequested,
                     program->popup.get(), &PopupCommand::lookUp);
    if (popup) {
        qCInfo(lcStartUp, "popup");
        program->popup->lookUp(term);
        return program;
    }
    showMainWindow(*program, context);
    return program;
}

void showMainWindow(RunningProgram& program, const AppContext& context)
{
    if (program.mainWindowShown)
        return;
    program.mainWindowShown = true;
    // A start for the popup alone left the question for now.
    if (program.popup->window()) {
        qCInfo(lcStartUp, "update reminder");
        showUpdateReminder(context.desktop, *program.settings, context.endpoints);
    }
    // The main window loads its keywords, the home window then loads inside it,
    // and the main window shows laid out around it.
    qCInfo(lcStartUp, "main window");
    loadKeywordList(program.mainWindow, program.dictionary, context.desktop);
    program.browsers.showHome();
    // Where the user left it; kept again as the window unloads.
    restoreKeptGeometry(program.mainWindow, *program.settings);
    QObject::connect(&program.mainWindow, &MainWindow::unloading, &program.mainWindow,
                     [&window = program.mainWindow, &settings = *program.settings] {
                         keepGeometry(window, settings);
                     });
    program.mainWindow.show();
    program.termHandOver->attach(program.mainWindow, program.lookups->search);
    // The popup's look for other forms of a term needs the keywords' stems: made
    // now, off this thread, so that they are there when the popup first asks.
    program.dictionary.current().stems->prepare(program.settings->matchWithoutAccents());
}

void wirePopup(RunningProgram& program, const AppContext& context)
{
    program.popup = std::make_unique<PopupCommand>(program.dictionary, *program.settings,
                                                   program.history, &program.savedPages,
                                                   program.browsers.pageSaver(), context.desktop);
    PopupCommand& popup = *program.popup;
    program.entriesRead->listenTo(popup.shown());
    RunningProgram* running = &program;
    QObject::connect(&popup, &PopupCommand::openInMainRequested, &popup,
                     [running, &context](const ShownPage& page) {
                         showMainWindow(*running, context);
                         showInMainWindow(*running, page);
                     });
    QObject::connect(&popup, &PopupCommand::webSearchRequested, &popup,
                     [running, &context](const QString& text) {
                         showMainWindow(*running, context);
                         running->browsers.openWebSearch(text);
                     });
    // A program that never showed its main window was there for the popup alone.
    QObject::connect(&popup, &PopupCommand::closed, &popup, [running, &context] {
        if (!running->mainWindowShown)
            context.desktop.endProgram();
    });
}

void showInMainWindow(RunningProgram& program, const ShownPage& page)
{
    MainWindow& window = program.mainWindow;
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
    BrowserWindows& browsers = program.browsers;
    switch (page.kind) {
    case ShownPage::Kind::LiveEntry:
    case ShownPage::Kind::SavedCopy:
        // The entry itself, however the popup reached it: as Display shows its
        // keyword when that finds this record, else from the page itself (a
        // keyword sharing its address with another, reached by a link).
        if (popupLookup(program.dictionary.current(), page.keyword).record == page.record) {
            program.lookups->display.showChosenKeyword(page.keyword);
            return;
        }
        window.setSearchText(page.keyword);
        browsers.home().openEntry(page, EntryOnScreen::Showing::Read);
        browsers.showHome();
        browsers.hideWebSearch();
        return;
    case ShownPage::Kind::StartSite:
    case ShownPage::Kind::WebPage:
        browsers.home().navigate(page.address);
        browsers.showHome();
        browsers.hideWebSearch();
        return;
    case ShownPage::Kind::OwnPage:
        break;
    }
    // The popup's own pages: asking for a term, a keyword without a page (named
    // with its record), the suggestions for a term the dictionary lacks.
    if (page.keyword.isEmpty()) {
        window.focusSearchBox();
    } else if (page.record) {
        program.lookups->display.showChosenKeyword(page.keyword);
    } else {
        // The popup said so already: no message box, the same page as after one,
        // with the keywords of the term's other forms first.
        const DictionaryView view = program.dictionary.current();
        const PopupAnswer again =
            popupLookup(view, page.keyword, program.settings->matchWithoutAccents());
        window.setSearchText(page.keyword);
        showKeywordNotFoundPage(window, program.browsers, view, page.keyword, again.sameStem);
    }
}

} // namespace lexivane
