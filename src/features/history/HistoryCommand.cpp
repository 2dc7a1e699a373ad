#include "HistoryCommand.h"

#include "HistoryMenus.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/history/HistoryDialogs.h"
#include "core/history/HistoryPages.h"
#include "core/lookup/MatchingRules.h"
#include "core/platform/Settings.h"
#include "features/lookup/DisplayCommand.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

#include <QDate>
#include <QLocale>

namespace lexivane {

HistoryCommand::HistoryCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                               EntryOnScreen& shown, DisplayCommand& display,
                               HistoryAndFavorites& lists, HistoryMenus& menus,
                               LookupDictionary& dictionary, Settings& settings, Desktop& desktop)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers), shown_(shown),
      lists_(lists), menus_(menus), dictionary_(dictionary), settings_(settings), desktop_(desktop)
{
    connect(&shown, &EntryOnScreen::entryRead, this, [this](const ShownPage& entry) {
        lists_.record(entry.keyword, entry.address, settings_.keepHistory());
    });
    connect(&shown, &EntryOnScreen::changed, this, [this] {
        updateFavoriteToggle();
        updateNavigation();
    });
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
    connect(&menus, &HistoryMenus::importFavoritesRequested, this, [this] {
        importFavorites(desktop_, lists_, settings_,
                        [this](const QString& k) { return inDictionary(k); });
    });
    for (const LocalCommand command : {LocalCommand::ClearHistory, LocalCommand::RemoveFavorite})
        browsers.handleLocalCommand(command, this, [this, command](const QString& argument, int) {
            runPageCommand(command, argument);
        });
    connect(&settings, &Settings::changed, &menus, [&menus](Settings::Value which) {
        if (which == Settings::Value::KeepHistory)
            menus.refreshHistory();
    });
    connect(&lists, &HistoryAndFavorites::favoritesChanged, this,
            &HistoryCommand::updateFavoriteToggle);
    updateFavoriteToggle();
    updateNavigation();
}

void HistoryCommand::updateFavoriteToggle()
{
    const std::optional<ShownPage> entry = shown_.entry();
    menus_.setFavoriteToggle(entry.has_value(), entry && lists_.isFavorite(entry->keyword));
}

void HistoryCommand::toggleFavorite()
{
    const std::optional<ShownPage> entry = shown_.entry();
    if (!entry)
        return;
    const bool added = lists_.toggleFavorite(entry->keyword, entry->address);
    mainWindow_.showStatusMessage(favoriteToggledText(entry->keyword, added));
}

QString HistoryCommand::historyPage() const
{
    // Today by the same clock that stamped the records.
    return historyPageHtml(historyByDay(lists_.history(), QDate::currentDate(), QLocale()),
                           settings_.keepHistory(), QLocale(), pageColours(mainWindow_.palette()));
}

QString HistoryCommand::favoritesPage() const
{
    return favoritesPageHtml(
        lists_.favorites(), [this](const QString& k) { return inDictionary(k); },
        pageColours(mainWindow_.palette()));
}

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

void HistoryCommand::runPageCommand(LocalCommand command, const QString& argument)
{
    // The page on screen shows what changed, without a step for Back of its own.
    if (command == LocalCommand::ClearHistory) {
        if (clearHistoryAfterAsking(desktop_, lists_))
            showListPage(historyPage(), true);
    } else if (command == LocalCommand::RemoveFavorite) {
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
                         LookupDictionary& dictionary, Settings& settings, Desktop& desktop)
{
    auto* menus = new HistoryMenus(
        lists, [&settings] { return settings.keepHistory(); }, &mainWindow);
    mainWindow.addMenuBeforeHelp(menus->historyMenu());
    mainWindow.addMenuBeforeHelp(menus->favoritesMenu());
    new HistoryCommand(mainWindow, browsers, shown, display, lists, *menus, dictionary, settings,
                       desktop);
}

bool HistoryCommand::inDictionary(const QString& keyword) const
{
    const DictionaryView view = dictionary_.current();
    return firstEqualKey(*view.lowered, exactTerm(keyword)) >= 0;
}

} // namespace lexivane
