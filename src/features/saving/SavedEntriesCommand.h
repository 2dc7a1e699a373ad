#pragma once

#include "core/store/Outcome.h"
#include "ui/saving/SaveAllRun.h"
#include "ui/saving/SaveAllWindow.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace lexivane {

class BrowserWindows;
class Desktop;
class LookupDictionary;
class MainWindow;
class SavedPages;
struct SavedSearchResult;
struct SavedSpace;

// The commands on saved entries: View, "Search Inside Saved Entries" over the
// search box's text (with an empty box, the list of saved entries); File, "Save All Entries for
// Offline Reading..." (asks first, with the count); and removing every saved copy (asks first). The
// links of the program's pages about saved entries run them too.
class SavedEntriesCommand final : public QObject
{
    Q_OBJECT
public:
    SavedEntriesCommand(MainWindow& mainWindow, BrowserWindows& browsers, SavedPages& saved,
                        LookupDictionary& dictionary, Desktop& desktop);

    // With no query, the page that lists every saved entry.
    void searchInside(const QString& query, int from = 0);
    void listSavedEntries(int from = 0);
    void saveAll();
    void removeSavedCopies();

    // How long Save All waits for a page that does not answer.
    void setSaveAllTimeout(int milliseconds) { saveAllTimeoutMs_ = milliseconds; }
    // The run going on, or null.
    SaveAllRun* saveAllRun() const { return run_; }

private:
    void showSearchResults(const QString& query, const Outcome<SavedSearchResult>& result);
    void askToRemove(const SavedSpace& space);
    // The rest of saveAll, once the saved times are read.
    void askToSaveAll(const QHash<QString, QDateTime>& savedTimes);

    MainWindow& mainWindow_;
    BrowserWindows& browsers_;
    SavedPages& saved_;
    LookupDictionary& dictionary_;
    Desktop& desktop_;
    int saveAllTimeoutMs_;
    QPointer<SaveAllRun> run_;
    QPointer<SaveAllWindow> runWindow_;
    // The saved times are being read for a run about to be asked for.
    bool planning_ = false;
};

} // namespace lexivane
