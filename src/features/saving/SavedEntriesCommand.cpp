/*
 * Wires the saved-entries commands to menu actions and to the links of the program's local pages,
 * then answers each one asynchronously. Each command first asks SavedPages for data, and only the
 * continuation acts on the answer. Search and the list render HTML into the home pane and show
 * that pane. Save All reads the saved times, plans the pages that still need fetching, asks the
 * user, then makes a SaveAllRun and its window. Removal reads the space used, asks, then removes
 * every copy. The run and its window are held by QPointer, so both read as null once deleted, and
 * planning_ covers the gap while saved times are read.
 */
#include "SavedEntriesCommand.h"

#include "core/lookup/NotFoundSuggestions.h"
#include "core/offline/SaveAllPlan.h"
#include "core/offline/SavedPages.h"
#include "core/offline/SavedSearchPage.h"
#include "core/offline/SavedSearchQuery.h"
#include "core/store/DictionarySnapshot.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/saving/SaveAllRun.h"
#include "ui/saving/SaveAllWindow.h"

#include <QAction>
#include <QWebEngineProfile>

namespace lexivane {

namespace {

// Divides by 1024 squared and keeps one decimal: 1572864 bytes gives "1.5 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB";
}

} // namespace

SavedEntriesCommand::SavedEntriesCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                                         SavedPages& saved, LookupDictionary& dictionary,
                                         Desktop& desktop)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers), saved_(saved),
      dictionary_(dictionary), desktop_(desktop), saveAllTimeoutMs_(kSaveAllTimeoutMs)
{
    auto* saveAllAction =
        new QAction(QStringLiteral("Save All Entries for &Offline Reading..."), this);
    saveAllAction->setObjectName(QStringLiteral("saveAllEntriesAction"));
    connect(saveAllAction, &QAction::triggered, this, &SavedEntriesCommand::saveAll);
    mainWindow_.place(saveAllAction, MainWindow::Place::FileSaving);
    auto* searchAction = new QAction(QStringLiteral("Search Inside Saved E&ntries"), this);
    searchAction->setObjectName(QStringLiteral("searchInsideSavedEntriesAction"));
    searchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(searchAction, &QAction::triggered, this,
            [this] { searchInside(mainWindow_.searchText().trimmed()); });
    mainWindow_.place(searchAction, MainWindow::Place::ViewSavedSearch);
    // Each local command handler receives a query text and a starting offset. Only the search uses
    // them; Save All and removal ignore both.
    browsers_.handleLocalCommand(kSearchSavedCommand, this, [this](const QString& query, int from) {
        searchInside(query, from);
    });
    browsers_.handleLocalCommand(kSaveAllEntriesCommand, this,
                                 [this](const QString&, int) { saveAll(); });
    browsers_.handleLocalCommand(kRemoveSavedCopiesCommand, this,
                                 [this](const QString&, int) { removeSavedCopies(); });
    // A saved entry's first sentence, at a glance in the keyword list.
    mainWindow_.setKeywordNote(
        [&saved = saved_](const DictionarySnapshot& dictionary, qsizetype record) {
            // A record without a link gets an empty note rather than a sentence.
            const std::optional<QString> link = dictionary.link(record);
            return link ? saved.firstSentence(*link) : QString();
        });
    // When saved first sentences change, the keyword list redraws its notes.
    connect(&saved_, &SavedPages::firstSentencesChanged, &mainWindow_,
            &MainWindow::refreshKeywordNote);
    connect(&saved_, &SavedPages::removedAll, this, [this](const QString& failure) {
        // Removal reports back through removedAll. Only a non-empty failure text shows a warning;
        // a full success says nothing.
        if (!failure.isEmpty())
            desktop_.showMessage(u"Not every saved copy could be removed: " + failure,
                                 MessageIcon::Warning);
    });
    // Closing the program stops the run; what it saved stays. Its window goes with
    // the main window: the farewell window is then the only one left.
    connect(&mainWindow_, &MainWindow::unloading, this, [this] {
        // Both pointers are QPointers, so these checks hold even after the run or its window has
        // been deleted.
        if (run_)
            run_->cancel();
        if (runWindow_)
            runWindow_->close();
    });
}

void SavedEntriesCommand::searchInside(const QString& query, int from)
{
    // A blank or whitespace-only query lists the saved entries from the given offset instead of
    // searching.
    if (query.trimmed().isEmpty()) {
        listSavedEntries(from);
        return;
    }
    // Text that cleans down to nothing gets the search page with noWords set, without asking the
    // store at all.
    if (cleanedSavedSearchQuery(query).isEmpty()) {
        SavedSearchFacts facts;
        facts.query = query;
        facts.noWords = true;
        browsers_.showLocalPageInHome(
            savedSearchPageHtml(facts, pageColours(mainWindow_.palette())));
        browsers_.showHome();
        return;
    }
    // The query is captured by value because the result arrives later and is shown with it.
    saved_.search(query, from).then(this, [this, query](const Outcome<SavedSearchResult>& result) {
        showSearchResults(query, result);
    });
}

void SavedEntriesCommand::showSearchResults(const QString& query,
                                            const Outcome<SavedSearchResult>& result)
{
    SavedSearchFacts facts;
    facts.query = query;
    if (result)
        facts.result = *result;
    else
        facts.failure = result.error();
    facts.savedCount = saved_.count();
    // Similar keywords are offered only when the search succeeded and found no hits; a failure
    // shows its error instead.
    if (facts.result.hits.isEmpty() && facts.failure.isEmpty())
        facts.similarKeywords = similarKeywords(dictionary_.current(), query);
    browsers_.showLocalPageInHome(savedSearchPageHtml(facts, pageColours(mainWindow_.palette())));
    browsers_.showHome();
}

void SavedEntriesCommand::listSavedEntries(int from)
{
    saved_.newestFirst(from).then(this, [this](const Outcome<SavedSearchResult>& listed) {
        browsers_.showLocalPageInHome(
            savedEntriesPageHtml(listed, saved_.count(), pageColours(mainWindow_.palette())));
        browsers_.showHome();
    });
}

void SavedEntriesCommand::saveAll()
{
    // While a run is still going, Save All brings its window forward rather than starting another.
    // If that window was closed, it was deleted on close, and nothing shows.
    if (run_ && !run_->isFinished()) {
        if (runWindow_) {
            runWindow_->show();
            runWindow_->raise();
        }
        return;
    }
    // Repeated triggers are dropped while saved times are read; the flag is cleared in the answer,
    // before the question is asked.
    if (planning_)
        return;
    // The saved times come from the index and every copy's file: read on the
    // worker, behind the pages being stored now.
    planning_ = true;
    saved_.savedTimes().then(this, [this](const QHash<QString, QDateTime>& savedTimes) {
        planning_ = false;
        askToSaveAll(savedTimes);
    });
}

void SavedEntriesCommand::askToSaveAll(const QHash<QString, QDateTime>& savedTimes)
{
    const DictionaryView view = dictionary_.current();
    QList<PageToSave> plan =
        saveAllPlan(entryAddressesOf(*view.snapshot), savedTimes, QDateTime::currentDateTimeUtc());
    if (plan.isEmpty()) {
        desktop_.showMessage(QStringLiteral("Every entry page is saved for offline reading "
                                            "already (copies younger than %1 days are kept)."
                                            "\rNothing needs to be fetched.")
                                 .arg(kFreshCopyDays));
        return;
    }
    // Picks the singular forms: a plan of 1 reads "Save 1 entry page ... It is", and a plan of 3
    // reads "Save 3 entry pages ... They are".
    const bool one = plan.size() == 1;
    const QString question =
        QStringLiteral("Save %1 entry %2 for offline reading?\r"
                       "%3 fetched from the web in the background, at most %4 at a time; "
                       "the program stays usable, and Cancel stops it.")
            .arg(plan.size())
            .arg(one ? QStringLiteral("page") : QStringLiteral("pages"))
            .arg(one ? QStringLiteral("It is") : QStringLiteral("They are"))
            .arg(kSaveAllParallelPages);
    if (desktop_.showMessage(question, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return;

    // The previous, finished run and its window are deleted before new ones are made; deleting a
    // null QPointer does nothing.
    delete runWindow_;
    delete run_;
    run_ = new SaveAllRun(*QWebEngineProfile::defaultProfile(), saved_, std::move(plan),
                          saveAllTimeoutMs_, this);
    runWindow_ = new SaveAllWindow(*run_, &mainWindow_);
    runWindow_->setAttribute(Qt::WA_DeleteOnClose);
    // When the run finishes, the saved store is compacted.
    connect(run_, &SaveAllRun::finished, &saved_, &SavedPages::compact);
    runWindow_->show();
    run_->start();
}

void SavedEntriesCommand::removeSavedCopies()
{
    saved_.space().then(this, [this](const SavedSpace& space) { askToRemove(space); });
}

void SavedEntriesCommand::askToRemove(const SavedSpace& space)
{
    // With nothing saved, only a message is shown and no question is asked.
    if (space.count == 0) {
        desktop_.showMessage(QStringLiteral("No entry is saved for offline reading."));
        return;
    }
    // A running Save All is cancelled before the question, so it stays cancelled even if the user
    // answers No.
    if (run_ && !run_->isFinished())
        run_->cancel();
    const QString question =
        QStringLiteral("Remove the saved copies of %1 %2 (%3)?\r"
                       "Without the network, these entries cannot be read until they are "
                       "saved again.")
            .arg(space.count)
            .arg(space.count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
            .arg(megabytes(space.bytes));
    if (desktop_.showMessage(question, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return;
    // The outcome arrives through removedAll, which the constructor's connection reports.
    saved_.removeAll();
}

} // namespace lexivane
