#pragma once

#include "core/lookup/PopupLookup.h"
#include "core/pages/LocalPages.h"

#include <QObject>
#include <QPoint>
#include <memory>
#include <optional>
#include <vector>

namespace lexivane {

class Desktop;
class HistoryAndFavorites;
class LookupDictionary;
class PopupWindow;
class SavedPages;
class Settings;

// Shows terms in the look-up popup, one popup at a time: the lookup of Enter with
// "Enter Shows the Entry" on, without a message box. An entry shows from its saved
// copy at once when there is one, its live page behind it, and goes into the
// history as any entry read; a term the dictionary lacks shows the keywords that
// begin with it and the similar ones, each a link that shows its entry here. The
// popup keeps its own Back and Forward, shares the panes' zoom and remembers its
// size.
class PopupCommand final : public QObject
{
    Q_OBJECT
public:
    PopupCommand(LookupDictionary& dictionary, Settings& settings, HistoryAndFavorites& lists,
                 SavedPages* saved, Desktop& desktop, QObject* parent = nullptr);
    ~PopupCommand() override;

    // Looks the term up and shows the popup with the answer: beside the pointer
    // when it opens, where it is when it is open already.
    void lookUp(const QString& term);
    // The popup; null until the first term.
    PopupWindow* window() const { return window_.get(); }

    // Where the pointer is, when the desktop tells (not on Wayland).
    static std::optional<QPoint> pointerPosition();

Q_SIGNALS:
    // "Open in Lexivane": the main window is to show what the popup shows.
    void openInMainRequested(const lexivane::PopupAnswer& answer);
    // A web search was chosen on one of the popup's pages.
    void webSearchRequested(const QString& text);
    // The popup was closed.
    void closed();

private:
    PopupWindow& ensureWindow();
    // The popup's lookup of a term under the matching rules of the View menu.
    PopupAnswer lookUpHere(const QString& term);
    void place();
    // Shows an answer; read: the user asked for it (recorded when an entry).
    void show(const PopupAnswer& answer, bool read);
    void push(const PopupAnswer& answer);
    void moveInTrail(int step);
    void runLocalCommand(const QString& command, const QString& argument);
    void toggleFavorite();
    void zoomTo(double factor);
    void showEntryFailed(const QUrl& url);
    PageColours colours() const;

    LookupDictionary& dictionary_;
    Settings& settings_;
    HistoryAndFavorites& lists_;
    SavedPages* saved_;
    Desktop& desktop_;
    std::unique_ptr<PopupWindow> window_;
    // The answers shown since the popup opened, for Alt+Left and Alt+Right.
    std::vector<PopupAnswer> trail_;
    qsizetype at_ = -1;
};

} // namespace lexivane
