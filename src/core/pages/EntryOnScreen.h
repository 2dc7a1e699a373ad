#pragma once

#include "ShownPage.h"

#include <QObject>

namespace lexivane {

// The one answer to "what is the user reading?", owned by the running program.
// Every way of showing a page in the home pane tells it; History, Favorites, the
// saved-copy note and Back and Forward read it and nothing else.
class EntryOnScreen final : public QObject
{
    Q_OBJECT
public:
    // Read: the user asked for the page (it is recorded when it is an entry);
    // Passed: moving through the list with Show Entry on Selection, which is no
    // request to read.
    enum class Showing
    {
        Read,
        Passed
    };

    explicit EntryOnScreen(QObject* parent = nullptr) : QObject(parent) {}

    void show(ShownPage page, Showing showing);
    void replaceCurrent(ShownPage page);
    // Forgets every page: the window starts a trail of its own.
    void clear();
    // Back and Forward: the page to show again as it was; nothing is recorded.
    std::optional<ShownPage> back();
    std::optional<ShownPage> forward();
    bool canGoBack() const { return trail_.canGoBack(); }
    bool canGoForward() const { return trail_.canGoForward(); }

    // The page on screen, or null before the first.
    const ShownPage* page() const { return trail_.current(); }
    // The entry on screen; nothing on a page that is no entry.
    std::optional<ShownPage> entry() const;

Q_SIGNALS:
    // An entry the user asked to read was shown: once per showing.
    void entryRead(const lexivane::ShownPage& entry);
    // Another page, or the page on screen in another form.
    void changed();

private:
    PageTrail trail_;
};

} // namespace lexivane
