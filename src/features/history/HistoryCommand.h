#pragma once

#include <QObject>
#include <QString>

namespace lexivane {

class BrowserWindows;
class Desktop;
class DisplayCommand;
class EntryOnScreen;
class HistoryAndFavorites;
class HistoryMenus;
class LookupDictionary;
class MainWindow;
class SerialWorker;
class Settings;

// The History and Favorites menus' commands and the links of their pages. Every
// entry the user asks to read goes into the history once (Show Entry on Selection
// is no request, Back and Forward show again what was read); a chosen keyword is
// shown as Display shows it, a keyword this dictionary lacks then saying "Keyword
// not found"; Add to Favorites acts on the entry on screen and on nothing else.
class HistoryCommand final : public QObject
{
    Q_OBJECT
public:
    HistoryCommand(MainWindow& mainWindow, BrowserWindows& browsers, EntryOnScreen& shown,
                   DisplayCommand& display, HistoryAndFavorites& lists, HistoryMenus& menus,
                   LookupDictionary& dictionary, SerialWorker& diskWorker, Settings& settings,
                   Desktop& desktop);

private:
    void updateFavoriteToggle();
    void toggleFavorite();
    QString historyPage() const;
    QString favoritesPage() const;
    // Shows a page of these lists in the home pane: a new page, or the one on
    // screen again with what changed.
    void showListPage(const QString& html, bool inPlace);
    void runPageCommand(QStringView command, const QString& argument);
    void updateNavigation();
    bool inDictionary(const QString& keyword) const;
    // The Open dialog; the file is read on the disk worker while the progress
    // window shows, and the favorites are added when it has been.
    void importFavorites();

    MainWindow& mainWindow_;
    BrowserWindows& browsers_;
    EntryOnScreen& shown_;
    HistoryAndFavorites& lists_;
    HistoryMenus& menus_;
    LookupDictionary& dictionary_;
    SerialWorker& diskWorker_;
    Settings& settings_;
    Desktop& desktop_;
    // The progress window's tick counter, kept across its showings.
    int progressTicks_ = 0;
    bool importing_ = false;
};

// Puts the History and Favorites menus on the main window's menu bar and connects
// their commands; they live as long as the window.
void wireHistoryCommands(MainWindow& mainWindow, BrowserWindows& browsers, EntryOnScreen& shown,
                         DisplayCommand& display, HistoryAndFavorites& lists,
                         LookupDictionary& dictionary, SerialWorker& diskWorker, Settings& settings,
                         Desktop& desktop);

} // namespace lexivane
