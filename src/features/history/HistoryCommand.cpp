/*
 * Connects the History and Favorites menus and the entry on screen to the history and favorites
 * lists and the home browser window. The constructor wires every signal and then sets the menus'
 * first state, and later changes to the shown entry, the favorites or KeepHistory refresh the
 * matching menu items. List pages are built as HTML from the lists and shown in the home window.
 * Their clear-history and remove-favorite commands come back through the browsers' local command
 * handler. Importing favorites reads the file and checks its keywords on the disk worker, behind a
 * modal progress dialog.
 */
#include "HistoryCommand.h"

#include "HistoryMenus.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/history/HistoryDialogs.h"
#include "core/history/HistoryPages.h"
#include "core/lookup/MatchingRules.h"
#include "core/platform/SerialWorker.h"
#include "core/platform/Settings.h"
#include "features/lookup/DisplayCommand.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/dialogs/UpdateProgressDialog.h"
#include "ui/mainwindow/MainWindow.h"

#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QSet>

namespace lexivane {

// A child of mainWindow, deleted with it; the references kept here are used by its slots until
// then.
HistoryCommand::HistoryCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                               EntryOnScreen& shown, DisplayCommand& display,
                               HistoryAndFavorites& lists, HistoryMenus& menus,
                               LookupDictionary& dictionary, SerialWorker& diskWorker,
                               Settings& settings, Desktop& desktop)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers), shown_(shown),
      lists_(lists), menus_(menus), dictionary_(dictionary), diskWorker_(diskWorker),
      settings_(settings), desktop_(desktop)
{
    // KeepHistory is read at each entry read, so a change of the setting applies from the next
    // entry on.
    connect(&shown, &EntryOnScreen::entryRead, this, [this](const ShownPage& entry) {
        lists_.record(entry.keyword, entry.address, settings_.keepHistory());
    });
    connect(&shown, &EntryOnScreen::changed, this, [this] {
        updateFavoriteToggle();
        updateNavigation();
    });
    // A keyword chosen from a menu goes straight to the display command, not through this object.
    connect(&menus, &HistoryMenus::keywordChosen, &display, &DisplayCommand::showChosenKeyword);
    connect(&menus, &HistoryMenus::backRequested, this,
            [this] { browsers_.home().runPaneCommand(PaneCommand::Back); });
    connect(&menus, &HistoryMenus::forwardRequested, this,
            [this] { browsers_.home().runPaneCommand(PaneCommand::Forward); });
    connect(&menus, &HistoryMenus::showAllHistoryRequested, this,
            [this] { showListPage(historyPage(), false); });
    connect(&menus, &HistoryMenus::showAllFavoritesRequested, this,
            [this] { showListPage(favoritesPage(), false); });
    connect(&menus, &HistoryMenus::toggleFavoriteRequested, this, &HistoryCommand::toggleFavorite);
    connect(&menus, &HistoryMenus::favoritesMenuAboutToShow, this,
            &HistoryCommand::updateFavoriteToggle);
    connect(&menus, &HistoryMenus::historyMenuAboutToShow, this, &HistoryCommand::updateNavigation);
    connect(&menus, &HistoryMenus::exportFavoritesRequested, this,
            [this] { exportFavorites(desktop_, lists_, settings_); });
    connect(&menus, &HistoryMenus::importFavoritesRequested, this,
            &HistoryCommand::importFavorites);
    // Both page commands share one handler. The command is captured by value so the lambda knows
    // which one fired; the int argument is ignored.
    for (const QStringView command : {kClearHistoryCommand, kRemoveFavoriteCommand})
        browsers.handleLocalCommand(command, this, [this, command](const QString& argument, int) {
            runPageCommand(command, argument);
        });
    // Only a KeepHistory change refreshes the history menu; every other setting is ignored.
    connect(&settings, &Settings::changed, &menus, [&menus](Settings::Value which) {
        if (which == Settings::Value::KeepHistory)
            menus.refreshHistory();
    });
    connect(&lists, &HistoryAndFavorites::favoritesChanged, this,
            &HistoryCommand::updateFavoriteToggle);
    // Run once here so the menus match the current state before any signal arrives.
    updateFavoriteToggle();
    updateNavigation();
}

void HistoryCommand::updateFavoriteToggle()
{
    const std::optional<ShownPage> entry = shown_.entry();
    // The toggle is enabled only while an entry is shown, and checked only when that entry's
    // keyword is a favorite.
    menus_.setFavoriteToggle(entry.has_value(), entry && lists_.isFavorite(entry->keyword));
}

void HistoryCommand::toggleFavorite()
{
    const std::optional<ShownPage> entry = shown_.entry();
    if (!entry)
        return;
    // The result says whether the keyword was added or removed, and the status message reports
    // which.
    const bool added = lists_.toggleFavorite(entry->keyword, entry->address);
    mainWindow_.showStatusMessage(favoriteToggledText(entry->keyword, added));
}

// Colours come from the main window's palette, so the page matches the window.
QString HistoryCommand::historyPage() const
{
    // Today by the same clock that stamped the records.
    return historyPageHtml(historyByDay(lists_.history(), QDate::currentDate(), QLocale()),
                           settings_.keepHistory(), QLocale(), pageColours(mainWindow_.palette()));
}

QString HistoryCommand::favoritesPage() const
{
    // Each favorite is checked against the dictionary through inDictionary, one lookup per
    // favorite.
    return favoritesPageHtml(
        lists_.favorites(), [this](const QString& k) { return inDictionary(k); },
        pageColours(mainWindow_.palette()));
}

// inPlace replaces the page on screen after a page command, while the menus open a new page.
// Either way the home window is shown and web search is hidden.
void HistoryCommand::showListPage(const QString& html, bool inPlace)
{
    HomeWindow& home = browsers_.home();
    if (inPlace)
        home.showLocalPageAgain(html);
    else
        home.showLocalPage(html);
    browsers_.showHome();
    browsers_.hideWebSearch();
}

void HistoryCommand::runPageCommand(QStringView command, const QString& argument)
{
    // The page on screen shows what changed, without a step for Back of its own.
    if (command == kClearHistoryCommand) {
        // Redrawn only when clearHistoryAfterAsking returns true.
        if (clearHistoryAfterAsking(desktop_, lists_))
            showListPage(historyPage(), true);
    } else if (command == kRemoveFavoriteCommand) {
        // The argument is the keyword of the favorite to remove.
        lists_.removeFavorite(argument);
        showListPage(favoritesPage(), true);
    }
}

void HistoryCommand::updateNavigation()
{
    menus_.setNavigation(browsers_.homeCanGoBack(), browsers_.homeCanGoForward());
}

void wireHistoryCommands(MainWindow& mainWindow, BrowserWindows& browsers, EntryOnScreen& shown,
                         DisplayCommand& display, HistoryAndFavorites& lists,
                         LookupDictionary& dictionary, SerialWorker& diskWorker, Settings& settings,
                         Desktop& desktop)
{
    // The menus are made first because the command takes them. Both are parented to mainWindow, so
    // nothing here keeps or deletes them. The menus get a function rather than a value, so they
    // read KeepHistory each time they need it.
    auto* menus = new HistoryMenus(
        lists, [&settings] { return settings.keepHistory(); }, &mainWindow);
    mainWindow.addMenuBeforeHelp(menus->historyMenu());
    mainWindow.addMenuBeforeHelp(menus->favoritesMenu());
    new HistoryCommand(mainWindow, browsers, shown, display, lists, *menus, dictionary, diskWorker,
                       settings, desktop);
}

namespace {

// What the worker found: the file's favorites, or why none, and which of their
// keywords the dictionary holds.
struct FavoritesRead
{
    FavoritesFileContents contents;
    // Empty on success; the continuation rebuilds an Outcome from this.
    QString failure;
    QSet<QString> inDictionary;
};

// Runs on the disk worker. It reads the file, then checks all its keywords in one call against the
// dictionary view taken when the import began.
FavoritesRead readForImport(const QString& path, const DictionaryView& dictionary)
{
    FavoritesRead result;
    auto read = readFavoritesFile(path);
    if (!read) {
        result.failure = read.error();
        return result;
    }
    result.contents = std::move(*read);
    QStringList keywords;
    for (const Favorite& f : std::as_const(result.contents.favorites))
        keywords.append(f.keyword);
    // On a read failure this set stays empty.
    result.inDictionary = keywordsHeld(*dictionary.lowered, keywords);
    return result;
}

} // namespace

void HistoryCommand::importFavorites()
{
    // Blocks a second import while one is running; the continuation clears the flag.
    if (importing_)
        return;
    const QString path = chooseFavoritesToImport(desktop_, settings_);
    if (path.isEmpty())
        return;
    importing_ = true;
    // progressTicks_ carries the tick count across showings. The dialog deletes itself on close,
    // so it is then reached only through the QPointer and closed only if it still exists.
    auto* progress = new UpdateProgressDialog(progressTicks_, &mainWindow_);
    progress->setWaitText(QStringLiteral("Please wait while Favorites are Imported ...."));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWindowModality(Qt::WindowModal);
    progress->show();
    const QPointer<UpdateProgressDialog> shown(progress);

    // The path and the dictionary view are captured by value when the job is queued.
    diskWorker_.run([path, view = dictionary_.current()] { return readForImport(path, view); })
        .then(this, [this, shown, path](const FavoritesRead& read) {
            if (shown)
                shown->close();
            importing_ = false;
            // An empty failure text stands for success.
            const auto outcome = read.failure.isEmpty()
                                     ? Outcome<FavoritesFileContents>(read.contents)
                                     : Outcome<FavoritesFileContents>::failure(read.failure);
            finishFavoritesImport(desktop_, lists_, path, outcome, [&read](const QString& keyword) {
                return read.inDictionary.contains(keyword);
            });
        });
}

bool HistoryCommand::inDictionary(const QString& keyword) const
{
    const DictionaryView view = dictionary_.current();
    // A keyword counts as held when the exact-match term finds a key; a negative index means none.
    return firstEqualKey(*view.lowered, exactTerm(keyword)) >= 0;
}

} // namespace lexivane
