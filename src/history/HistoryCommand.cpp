#include "HistoryCommand.h"

#include "HistoryAndFavorites.h"
#include "HistoryCommands.h"
#include "HistoryMenus.h"
#include "HistoryPages.h"
#include "browser/BrowserWindows.h"
#include "browser/LocalPageServer.h"
#include "lookup/DisplayCommand.h"
#include "lookup/MatchingRules.h"
#include "mainwindow/MainWindow.h"

#include <QDate>
#include <QLocale>

namespace lexivane {

HistoryCommand::HistoryCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                               DisplayCommand& display, HistoryAndFavorites& lists,
                               HistoryMenus& menus, LookupDictionary& dictionary,
                               const Settings& settings, Desktop& desktop)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers), display_(display),
      lists_(lists), menus_(menus), dictionary_(dictionary), settings_(settings), desktop_(desktop)
{
    connect(&display, &DisplayCommand::entryShown, this, &HistoryCommand::onEntryShown);
    connect(&display, &DisplayCommand::lookedUp, this, [this](const LookupOutcome& outcome) {
        // The suggestions page took the entry's place.
        if (outcome.notFound)
            shown_.reset();
    });
    connect(&menus, &HistoryMenus::keywordChosen, &display, &DisplayCommand::showChosenKeyword);
    connect(&menus, &HistoryMenus::backRequested, this,
            [this] { browsers_.home().runPaneCommand(PaneCommand::Back); });
    connect(&menus, &HistoryMenus::forwardRequested, this,
            [this] { browsers_.home().runPaneCommand(PaneCommand::Forward); });
    connect(&menus, &HistoryMenus::showAllHistoryRequested, this, &HistoryCommand::showAllHistory);
    connect(&menus, &HistoryMenus::showAllFavoritesRequested, this,
            &HistoryCommand::showAllFavorites);
    connect(&menus, &HistoryMenus::toggleFavoriteRequested, this, &HistoryCommand::toggleFavorite);
    connect(&menus, &HistoryMenus::favoritesMenuAboutToShow, this,
            &HistoryCommand::updateFavoriteToggle);
    connect(&menus, &HistoryMenus::historyMenuAboutToShow, this, &HistoryCommand::updateNavigation);
    connect(&menus, &HistoryMenus::exportFavoritesRequested, this,
            [this] { exportFavorites(desktop_, lists_); });
    connect(&menus, &HistoryMenus::importFavoritesRequested, this, [this] {
        importFavorites(desktop_, lists_, [this](const QString& k) { return inDictionary(k); });
    });
    connect(&browsers, &BrowserWindows::historyPageCommandChosen, this,
            &HistoryCommand::runPageCommand);
    connect(&browsers, &BrowserWindows::homeNavigationChanged, this,
            &HistoryCommand::updateNavigation);
    connect(&settings, &Settings::changed, &menus, [&menus](Settings::Value which) {
        if (which == Settings::Value::KeepHistory)
            menus.refreshHistory();
    });
    connect(&mainWindow, &MainWindow::selectedKeywordChanged, this,
            &HistoryCommand::updateFavoriteToggle);
    connect(&lists, &HistoryAndFavorites::favoritesChanged, this,
            &HistoryCommand::updateFavoriteToggle);
    updateFavoriteToggle();
}

void HistoryCommand::onEntryShown(const QString& keyword, const QString& address, bool onRequest)
{
    shown_ = Keyword{keyword, address};
    if (onRequest)
        lists_.record(keyword, address, settings_.keepHistory());
    updateFavoriteToggle();
}

std::optional<HistoryCommand::Keyword> HistoryCommand::favoriteTarget() const
{
    if (shown_)
        return shown_;
    const std::optional<SelectedKeyword> selected = mainWindow_.selectedKeyword();
    if (!selected || selected->keyword.isEmpty())
        return std::nullopt;
    const DictionaryView view = dictionary_.current();
    const std::optional<QString> link = selected->record >= 0 && selected->record < view.size()
                                            ? view.snapshot->link(selected->record)
                                            : std::nullopt;
    return Keyword{selected->keyword, link.value_or(QString())};
}

void HistoryCommand::updateFavoriteToggle()
{
    const std::optional<Keyword> target = favoriteTarget();
    menus_.setFavoriteToggle(target.has_value(), target && lists_.isFavorite(target->keyword));
}

void HistoryCommand::toggleFavorite()
{
    if (const std::optional<Keyword> target = favoriteTarget())
        lists_.toggleFavorite(target->keyword, target->address);
}

void HistoryCommand::showAllHistory()
{
    // Today by the same clock that stamped the records.
    const QString html =
        historyPageHtml(historyByDay(lists_.history(), QDate::currentDate(), QLocale()),
                        settings_.keepHistory(), QLocale(), pageColours(mainWindow_.palette()));
    shown_.reset();
    browsers_.home().showLocalPage(html);
    browsers_.showHome();
    browsers_.hideWebSearch();
}

void HistoryCommand::showAllFavorites()
{
    const QString html = favoritesPageHtml(
        lists_.favorites(), [this](const QString& k) { return inDictionary(k); },
        pageColours(mainWindow_.palette()));
    shown_.reset();
    browsers_.home().showLocalPage(html);
    browsers_.showHome();
    browsers_.hideWebSearch();
}

void HistoryCommand::runPageCommand(LocalCommand command, const QString& argument)
{
    if (command == LocalCommand::ClearHistory) {
        if (clearHistoryAfterAsking(desktop_, lists_))
            showAllHistory();
    } else if (command == LocalCommand::RemoveFavorite) {
        lists_.removeFavorite(argument);
        showAllFavorites();
    }
}

void HistoryCommand::updateNavigation()
{
    menus_.setNavigation(browsers_.homeCanGoBack(), browsers_.homeCanGoForward());
}

void wireHistoryCommands(MainWindow& mainWindow, BrowserWindows& browsers, DisplayCommand& display,
                         HistoryAndFavorites& lists, LookupDictionary& dictionary,
                         const Settings& settings, Desktop& desktop)
{
    auto* menus = new HistoryMenus(
        lists, [&settings] { return settings.keepHistory(); }, &mainWindow);
    mainWindow.addMenuBeforeHelp(menus->historyMenu());
    mainWindow.addMenuBeforeHelp(menus->favoritesMenu());
    new HistoryCommand(mainWindow, browsers, display, lists, *menus, dictionary, settings, desktop);
}

bool HistoryCommand::inDictionary(const QString& keyword) const
{
    const DictionaryView view = dictionary_.current();
    return firstEqualKey(*view.lowered, exactTerm(keyword)) >= 0;
}

} // namespace lexivane
