#pragma once

#include "core/lookup/PopupLookup.h"
#include "core/pages/EntryOnScreen.h"
#include "core/pages/LocalPages.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

namespace lexivane {

class Desktop;
class HistoryAndFavorites;
class LookupDictionary;
class PageSaver;
class PopupWindow;
class SavedPages;
struct SavedCopy;
class Settings;

// Shows terms in the look-up popup, one popup at a time: the lookup of Enter with
// "Enter Shows the Entry" on, without a message box. An entry shows from its saved
// copy at once when there is one, its live page behind it; a term the dictionary
// lacks shows the keywords that begin with it and the similar ones, each a link
// that shows its entry here. What the popup shows is its own entry model, as the
// home pane's is the main window's: the history's recorder listens to it, the
// star acts on it, Back and Forward move through it, and a link to a keyword's
// page is that keyword's entry. An entry read here is saved as one read in the
// main window. The popup shares the panes' zoom and remembers its size.
class PopupCommand final : public QObject
{
    Q_OBJECT
public:
    // saver: the page saver of the browser profile the popup's panes use; none,
    // and nothing read here is saved.
    PopupCommand(LookupDictionary& dictionary, Settings& settings, HistoryAndFavorites& lists,
                 SavedPages* saved, PageSaver* saver, Desktop& desktop, QObject* parent = nullptr);
    ~PopupCommand() override;

    // Looks the term up and shows the popup with the answer: beside the pointer
    // when it opens, where it is when it is open already.
    void lookUp(const QString& term);
    // The popup; null until the first term.
    PopupWindow* window() const { return window_.get(); }
    // What the popup shows, and the pages Back and Forward lead to.
    EntryOnScreen& shown() { return shown_; }

    // Where the pointer is, when the desktop tells (not on Wayland).
    static std::optional<QPoint> pointerPosition();

Q_SIGNALS:
    // "Open in Lexivane": the main window is to show the page the popup shows.
    void openInMainRequested(const lexivane::ShownPage& page);
    // A web search was chosen on one of the popup's pages.
    void webSearchRequested(const QString& text);
    // The popup was closed.
    void closed();

private:
    PopupWindow& ensureWindow();
    // The popup's lookup of a term under the matching rules of the View menu.
    PopupAnswer lookUpHere(const QString& term);
    void place();
    // A new page: the answer to a term, as the user asked to read it.
    void showAnswer(const PopupAnswer& answer);
    // An entry: its saved copy at once with its live page behind, or the live page.
    void showEntry(ShownPage entry, EntryOnScreen::Showing showing);
    // The address's saved copy, looked up on the disk worker; found is called only
    // while the popup still shows what asked for it.
    void findSavedCopy(const QString& address,
                       std::function<void(const std::optional<SavedCopy>&)> found);
    // The popup moves on: an answer still awaited for the page before is not shown.
    void dropAwaitedCopy();
    // A page of the trail again, as it was shown.
    void showAgain(const ShownPage& page);
    void showLiveInstead(const ShownPage& page);
    void onLinkFollowed(const QUrl& url);
    void onLiveLoadFailed(const QUrl& url);
    void onLiveBehindFailed();
    void onLiveTookOver();
    void saveLiveEntry();
    // The header and title follow the page on screen.
    void showHeader();
    void runLocalCommand(const QString& command, const QString& argument);
    void toggleFavorite();
    void zoomTo(double factor);
    PageColours colours() const;

    LookupDictionary& dictionary_;
    Settings& settings_;
    HistoryAndFavorites& lists_;
    SavedPages* saved_;
    PageSaver* saver_;
    Desktop& desktop_;
    // The line above an entry found as another form of the term, with its keyword.
    std::pair<QString, QString> formNote_;
    // Made before the window, and gone after it: the window's last signals reach it.
    EntryOnScreen shown_;
    std::unique_ptr<PopupWindow> window_;
    // Counts the saved-copy look-ups asked for: only the last one's answer is shown.
    quint64 asked_ = 0;
    // A saved-copy answer is awaited: what the panes report meanwhile is of the
    // page before.
    bool awaitingCopy_ = false;
};

} // namespace lexivane
