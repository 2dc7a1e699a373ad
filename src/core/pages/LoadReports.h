#pragma once

#include <QUrl>
#include <optional>

namespace lexivane {

// Tells which of the engine's reports of a load's end are of the page the program
// asked a pane for last. The engine tells of a load's start and end a moment after
// they happened, so an end can come after the program asked for another page; and
// it tells of no start for a load begun while another is still under way.
class LoadReports
{
public:
    // The program asks the pane for this address.
    void asked(const QUrl& url);
    // The engine told of a load's start: every end from now on is of that load or
    // a later one.
    void started();
    // The engine told of a load's end at this address. loadingNow: the pane is
    // already loading again. True when the end is of the page coming on screen;
    // false for a page no longer on its way, whose end taken for the new page's
    // would save the wrong page under its address or answer it with a failure.
    bool isOfCurrentPage(const QUrl& endedAt, bool loadingNow);
    // A page was asked for or started, and its end not yet told: the engine may
    // still be loading it even where the page does not say so yet.
    bool pending() const { return pending_; }

private:
    // Asked for, with no start told since.
    std::optional<QUrl> waitingFor_;
    bool pending_ = false;
};

} // namespace lexivane
