#include "PopupCommand.h"

#include "core/history/EntriesRead.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/lookup/EntryAddresses.h"
#include "core/lookup/LookupDictionary.h"
#include "core/lookup/NotFoundSuggestions.h"
#include "core/offline/SavedPages.h"
#include "core/platform/Desktop.h"
#include "core/platform/Settings.h"
#include "core/platform/ZoomSteps.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/popup/PopupWindow.h"
#include "ui/saving/PageSaver.h"

#include <QCursor>
#include <QGuiApplication>

namespace lexivane {

namespace {

const QString kAskForTerm = QStringLiteral("Type or select a term to look up");
constexpr QSize kDefaultPopupSize(480, 360);

} // namespace

PopupCommand::PopupCommand(LookupDictionary& dictionary, Settings& settings,
                           HistoryAndFavorites& lists, SavedPages* saved, PageSaver* saver,
                           Desktop& desktop, QObject* parent)
    : QObject(parent), dictionary_(dictionary), settings_(settings), lists_(lists), saved_(saved),
      saver_(saver), desktop_(desktop)
{
    connect(&settings, &Settings::changed, this, [this](Settings::Value which) {
        if (which == Settings::Value::ZoomFactor && window_)
            window_->setZoomFactor(settings_.zoomFactor());
    });
    connect(&lists, &HistoryAndFavorites::favoritesChanged, this, &PopupCommand::showHeader);
    connect(&shown_, &EntryOnScreen::changed, this, &PopupCommand::showHeader);
}

PopupCommand::~PopupCommand() = default;

std::optional<QPoint> PopupCommand::pointerPosition()
{
    // A Wayland client learns nothing of the pointer outside its own windows.
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        return std::nullopt;
    return QCursor::pos();
}

PopupWindow& PopupCommand::ensureWindow()
{
    if (window_)
        return *window_;
    window_ = std::make_unique<PopupWindow>(settings_.zoomFactor());
    PopupWindow* window = window_.get();
    window->setOpeningSize(settings_.popupSize().value_or(kDefaultPopupSize));
    window->setEntryCheck(entryAddressFilter(dictionary_));
    connect(&window->header(), &PopupHeader::openInMainRequested, this, [this] {
        const ShownPage* page = shown_.page();
        if (!page)
            return;
        Q_EMIT openInMainRequested(*page);
        if (window_ && !window_->isPinned())
            window_->close();
    });
    connect(window, &PopupWindow::favoriteToggleRequested, this, &PopupCommand::toggleFavorite);
    connect(window, &PopupWindow::backRequested, this, [this] {
        if (const auto page = shown_.back())
            showAgain(*page);
    });
    connect(window, &PopupWindow::forwardRequested, this, [this] {
        if (const auto page = shown_.forward())
            showAgain(*page);
    });
    connect(window, &PopupWindow::zoomInRequested, this,
            [this] { zoomTo(zoomedIn(window_->zoomFactor())); });
    connect(window, &PopupWindow::zoomOutRequested, this,
            [this] { zoomTo(zoomedOut(window_->zoomFactor())); });
    connect(window, &PopupWindow::actualSizeRequested, this, [this] { zoomTo(1.0); });
    connect(window, &PopupWindow::localCommandChosen, this,
            [this](const QString& command, const QString& argument, int) {
                runLocalCommand(command, argument);
            });
    connect(window, &PopupWindow::linkFollowed, this, &PopupCommand::onLinkFollowed);
    connect(window, &PopupWindow::liveLoadFailed, this, &PopupCommand::onLiveLoadFailed);
    connect(window, &PopupWindow::liveBehindFailed, this, &PopupCommand::onLiveBehindFailed);
    connect(window, &PopupWindow::liveTookOver, this, &PopupCommand::onLiveTookOver);
    connect(window, &PopupWindow::liveAsked, this, [this] {
        // It is saved when it has loaded.
        if (const ShownPage* now = shown_.page(); now && now->kind == ShownPage::Kind::SavedCopy)
            shown_.replaceCurrent(asLive(*now));
    });
    connect(window, &PopupWindow::liveLoaded, this, &PopupCommand::saveLiveEntry);
    connect(window, &PopupWindow::closed, this, [this] {
        // Only a size the user made is kept: the screen's cut is not.
        if (const std::optional<QSize> size = window_->sizeMadeByUser()) {
            settings_.setPopupSize(*size);
            window_->setOpeningSize(*size);
        }
        // The next popup starts a trail of its own.
        dropAwaitedCopy();
        shown_.clear();
        Q_EMIT closed();
    });
    return *window;
}

void PopupCommand::lookUp(const QString& term)
{
    PopupWindow& window = ensureWindow();
    const bool opening = !window.isVisible();
    showAnswer(lookUpHere(term));
    if (opening)
        place();
    window.show();
    window.raise();
    window.activateWindow();
}

PopupAnswer PopupCommand::lookUpHere(const QString& term)
{
    const DictionaryView view = dictionary_.current();
    const bool withoutAccents = settings_.matchWithoutAccents();
    // Made once, off this thread; a term that needs them before then waits.
    view.stems->prepare(withoutAccents);
    return popupLookup(view, term, withoutAccents);
}

void PopupCommand::place()
{
    window_->placeBeside(pointerPosition());
}

void PopupCommand::showAnswer(const PopupAnswer& answer)
{
    dropAwaitedCopy();
    switch (answer.kind) {
    case PopupAnswer::Kind::AskForTerm: {
        ShownPage page =
            ownPage({}, localPage(kApplicationTitle, u"<p>" + htmlEscaped(kAskForTerm) + u"</p>",
                                  colours()));
        window_->showLocalPage(page.html);
        shown_.show(std::move(page), EntryOnScreen::Showing::Read);
        return;
    }
    case PopupAnswer::Kind::Suggestions: {
        const DictionaryView view = dictionary_.current();
        ShownPage page =
            ownPage(answer.keyword,
                    suggestionsPageHtml(answer.keyword,
                                        suggestedKeywords(view, answer.keyword, answer.sameStem),
                                        colours()));
        window_->showLocalPage(page.html);
        shown_.show(std::move(page), EntryOnScreen::Showing::Read);
        return;
    }
    case PopupAnswer::Kind::NoPage: {
        ShownPage page =
            ownPage(answer.keyword, noPageYetHtml(answer.keyword, colours()), answer.record);
        window_->showLocalPage(page.html);
        shown_.show(std::move(page), EntryOnScreen::Showing::Read);
        return;
    }
    case PopupAnswer::Kind::Entry:
        formNote_ = {answer.keyword, popupFormNote(answer)};
        showEntry(liveEntry(answer.keyword, answer.address, answer.record),
                  EntryOnScreen::Showing::Read);
        return;
    }
}

void PopupCommand::showEntry(ShownPage entry, EntryOnScreen::Showing showing)
{
    // The trail and the header take the entry now; the pane shows it once the disk
    // worker says whether a saved copy stands in front of its live page.
    entry = asLive(std::move(entry));
    window_->awaitPage();
    shown_.show(entry, showing);
    if (!saved_) {
        window_->showLive(entry.address);
        return;
    }
    findSavedCopy(entry.address, [this, entry](const std::optional<SavedCopy>& copy) {
        if (!copy) {
            window_->showLive(entry.address);
            return;
        }
        shown_.replaceCurrent(asSavedCopy(entry, copy->savedAt, false));
        window_->showSavedCopy(copy->filePath, copy->savedAt, entry.address,
                               PopupWindow::CopyShowing::LiveBehind);
    });
}

void PopupCommand::dropAwaitedCopy()
{
    ++asked_;
    awaitingCopy_ = false;
}

void PopupCommand::findSavedCopy(const QString& address,
                                 std::function<void(const std::optional<SavedCopy>&)> found)
{
    const quint64 asked = ++asked_;
    awaitingCopy_ = true;
    saved_->find(address).then(
        this, [this, asked, found = std::move(found)](const std::optional<SavedCopy>& copy) {
            // An answer for a page the popup has left since, or for a popup closed
            // since, is not wanted.
            if (asked != asked_ || !window_)
                return;
            awaitingCopy_ = false;
            found(copy);
        });
}

void PopupCommand::showAgain(const ShownPage& page)
{
    dropAwaitedCopy();
    switch (page.kind) {
    case ShownPage::Kind::OwnPage:
        window_->showLocalPage(page.html);
        return;
    case ShownPage::Kind::StartSite:
    case ShownPage::Kind::WebPage:
    case ShownPage::Kind::LiveEntry:
        window_->showLive(page.address);
        return;
    case ShownPage::Kind::SavedCopy:
        if (!saved_) {
            showLiveInstead(page);
            return;
        }
        window_->awaitPage();
        findSavedCopy(page.address, [this, page](const std::optional<SavedCopy>& copy) {
            if (!copy) {
                showLiveInstead(page);
                return;
            }
            // As it was: the copy that stood in for a failed load with its note,
            // or the copy first with its live page behind.
            window_->showSavedCopy(copy->filePath, copy->savedAt, page.address,
                                   page.afterFailedLoad ? PopupWindow::CopyShowing::StandIn
                                                        : PopupWindow::CopyShowing::LiveBehind);
        });
        return;
    }
}

void PopupCommand::showLiveInstead(const ShownPage& page)
{
    // The copy was removed since: the live page in its place.
    shown_.replaceCurrent(asLive(page));
    window_->showLive(page.address);
}

void PopupCommand::onLinkFollowed(const QUrl& url)
{
    // The pane is on its way there already: the page is only named.
    dropAwaitedCopy();
    if (const auto entry = entryAt(dictionary_.current(), url))
        shown_.show(liveEntry(entry->keyword, entry->address, entry->record),
                    EntryOnScreen::Showing::Read);
    else
        shown_.show(webPage(url.toString()), EntryOnScreen::Showing::Read);
}

void PopupCommand::onLiveLoadFailed(const QUrl& url)
{
    // A failure of the page before, while the answer for this one is awaited.
    if (awaitingCopy_)
        return;
    const ShownPage* now = shown_.page();
    if (!now || now->kind != ShownPage::Kind::LiveEntry) {
        window_->showLocalPage(pageNotLoadedHtml(url.toString(), colours()));
        return;
    }
    const ShownPage failed = *now;
    const QString address = url.toString();
    const auto notLoaded = [this, failed, address] {
        window_->showLocalPage(
            entryNotLoadedHtml(failed.keyword, address, colours(), SavedCopyNote::None));
    };
    if (!saved_) {
        notLoaded();
        return;
    }
    findSavedCopy(failed.address, [this, failed, notLoaded](const std::optional<SavedCopy>& copy) {
        if (!copy) {
            notLoaded();
            return;
        }
        shown_.replaceCurrent(asSavedCopy(failed, copy->savedAt, true));
        window_->showSavedCopy(copy->filePath, copy->savedAt, failed.address,
                               PopupWindow::CopyShowing::StandIn);
    });
}

void PopupCommand::onLiveBehindFailed()
{
    // Until the answer comes, the panes still hold the page before.
    if (awaitingCopy_)
        return;
    // The copy stays, standing in for its live page now, as Back shows it again.
    const ShownPage* now = shown_.page();
    if (!now || now->kind != ShownPage::Kind::SavedCopy)
        return;
    ShownPage standIn = *now;
    standIn.afterFailedLoad = true;
    shown_.replaceCurrent(std::move(standIn));
}

void PopupCommand::onLiveTookOver()
{
    if (awaitingCopy_)
        return;
    const ShownPage* now = shown_.page();
    if (!now || now->kind != ShownPage::Kind::SavedCopy)
        return;
    // The same page of the trail, in its live form.
    shown_.replaceCurrent(asLive(*now));
    saveLiveEntry();
}

void PopupCommand::saveLiveEntry()
{
    // Only an entry's own page is saved, as in the main window; while a saved copy
    // is awaited, the page loaded is the one before.
    const ShownPage* now = shown_.page();
    if (!awaitingCopy_ && saver_ && window_ && now && now->kind == ShownPage::Kind::LiveEntry)
        saver_->save(window_->frontPage(), now->address, {now->keyword});
}

void PopupCommand::showHeader()
{
    const ShownPage* page = shown_.page();
    if (!window_ || !page)
        return;
    QString heading = page->keyword;
    if (page->kind == ShownPage::Kind::WebPage || page->kind == ShownPage::Kind::StartSite)
        heading = page->address;
    const FavoriteToggle toggle = favoriteToggleFor(shown_, lists_);
    window_->header().show(heading.isEmpty() ? kAskForTerm : heading, toggle.enabled,
                           toggle.checked);
    // The line for an entry found as another form of the term stays with it.
    if (page->isEntry() && page->keyword == formNote_.first)
        window_->header().setNote(formNote_.second);
    // The title cuts a long name short as the answer's title does.
    PopupAnswer named;
    named.kind = heading.isEmpty() ? PopupAnswer::Kind::AskForTerm : PopupAnswer::Kind::Entry;
    named.keyword = heading;
    window_->setWindowTitle(popupTitle(named));
}

void PopupCommand::runLocalCommand(const QString& command, const QString& argument)
{
    // The commands the popup's pages offer; any other name is not the popup's.
    if (command == kShowEntryCommand) {
        showAnswer(lookUpHere(argument));
    } else if (command == kSearchWebCommand) {
        Q_EMIT webSearchRequested(argument);
    } else if (command == kTryAgainCommand) {
        dropAwaitedCopy();
        window_->showLive(argument);
    } else if (command == kOpenInBrowserCommand) {
        desktop_.openInBrowser(argument);
    }
}

void PopupCommand::toggleFavorite()
{
    // The header follows through favoritesChanged.
    toggleFavoriteOnScreen(shown_, lists_);
    showHeader();
}

void PopupCommand::zoomTo(double factor)
{
    window_->setZoomFactor(factor);
    // The main window's next pane starts at this zoom too.
    settings_.setZoomFactor(factor);
}

PageColours PopupCommand::colours() const
{
    return pageColours(window_->palette());
}

} // namespace lexivane
