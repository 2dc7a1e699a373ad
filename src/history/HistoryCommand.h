#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace lexivane {

class BrowserWindows;
class Desktop;
class DisplayCommand;
class HistoryAndFavorites;
class HistoryMenus;
class LookupDictionary;
class MainWindow;
class Settings;
enum class LocalCommand;

// The History and Favorites menus' commands and the links of their pages. Every
// entry shown at the user's request goes into the history (Show Entry on Selection
// is no request); a chosen keyword is shown as Display shows it, a keyword this
// dictionary lacks then saying "Keyword not found"; Add to Favorites acts on the
// entry shown, or else on the keyword selected in the list.
class HistoryCommand final : public QObject
{
    Q_OBJECT
public:
    HistoryCommand(MainWindow& mainWindow, BrowserWindows& browsers, DisplayCommand& display,
                   HistoryAndFavorites& lists, HistoryMenus& menus, LookupDictionary& dictionary,
                   const Settings& settings, Desktop& desktop);

private:
    struct Keyword
    {
        QString keyword;
        QString address;
    };

    void onEntryShown(const QString& keyword, const QString& address, bool onRequest);
    std::optional<Keyword> favoriteTarget() const;
    void updateFavoriteToggle();
    void toggleFavorite();
    void showAllHistory();
    void showAllFavorites();
    void runPageCommand(LocalCommand command, const QString& argument);
    void updateNavigation();
    bool inDictionary(const QString& keyword) const;

    MainWindow& mainWindow_;
    BrowserWindows& browsers_;
    DisplayCommand& display_;
    HistoryAndFavorites& lists_;
    HistoryMenus& menus_;
    LookupDictionary& dictionary_;
    const Settings& settings_;
    Desktop& desktop_;
    // The entry the home pane was last sent to, until a page that is no entry
    // takes its place.
    std::optional<Keyword> shown_;
};

// Puts the History and Favorites menus on the main window's menu bar and connects
// their commands; they live as long as the window.
void wireHistoryCommands(MainWindow& mainWindow, BrowserWindows& browsers, DisplayCommand& display,
                         HistoryAndFavorites& lists, LookupDictionary& dictionary,
                         const Settings& settings, Desktop& desktop);

} // namespace lexivane
