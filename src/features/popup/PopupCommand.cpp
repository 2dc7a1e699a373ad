#include "PopupCommand.h"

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

#include <QCursor>
#include <QGuiApplication>

namespace lexivane {

namespace {

const QString kAskForTerm = QStringLiteral("Type or select a term to look up");
constexpr QSize kDefaultPopupSize(480, 360);
// Enough for Back to lead far back; the oldest go first.
constexpr size_t kMostAnswersKept = 100;

} // namespace

PopupCommand::PopupCommand(LookupDictionary& dictionary, Settings& settings,
                           HistoryAndFavorites& lists, SavedPages* saved, Desktop& desktop,
                           QObject* parent)
    : QObject(parent), dictionary_(dictionary), settings_(settings), lists_(lists), saved_(saved),
      desktop_(desktop)
{
    connect(&settings, &Settings::changed, this, [this](Settings::Value which) {
        if (which == Settings::Value::ZoomFactor && window_)
            window_->setZoomFactor(settings_.zoomFactor());
    });
    connect(&lists, &HistoryAndFavorites::favoritesChanged, this, [this] {
        if (window_ && at_ >= 0 && trail_[size_t(at_)].kind == PopupAnswer::Kind::Entry)
            window_->header().setFavorite(lists_.isFavorite(trail_[size_t(at_)].keyword));
    });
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
        if (at_ < 0)
            return;
        Q_EMIT openInMainRequested(trail_[size_t(at_)]);
        if (window_ && !window_->isPinned())
            window_->close();
    });
    connect(window, &PopupWindow::favoriteToggleRequested, this, &PopupCommand::toggleFavorite);
    connect(window, &PopupWindow::backRequested, this, [this] { moveInTrail(-1); });
    connect(window, &PopupWindow::forwardRequested, this, [this] { moveInTrail(1); });
    connect(window, &PopupWindow::zoomInRequested, this,
            [this] { zoomTo(zoomedIn(window_->zoomFactor())); });
    connect(window, &PopupWindow::zoomOutRequested, this,
            [this] { zoomTo(zoomedOut(window_->zoomFactor())); });
    connect(window, &PopupWindow::actualSizeRequested, this, [this] { zoomTo(1.0); });
    connect(window, &PopupWindow::localCommandChosen, this,
            [this](const QString& command, const QString& argument, int) {
                runLocalCommand(command, argument);
            });
    connect(window, &PopupWindow::liveLoadFailed, this, &PopupCommand::showEntryFailed);
    connect(window, &PopupWindow::closed, this, [this] {
        // Only a size the user made is kept: the screen's cut is not.
        if (const std::optional<QSize> size = window_->sizeMadeByUser()) {
            settings_.setPopupSize(*size);
            window_->setOpeningSize(*size);
        }
        // The next popup starts a trail of its own.
        trail_.clear();
        at_ = -1;
        Q_EMIT closed();
    });
    return *window;
}

void PopupCommand::lookUp(const QString& term)
{
    PopupWindow& window = ensureWindow();
    const bool opening = !window.isVisible();
    push(lookUpHere(term));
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

void PopupCommand::push(const PopupAnswer& answer)
{
    if (at_ >= 0)
        trail_.resize(size_t(at_) + 1);
    trail_.push_back(answer);
    if (trail_.size() > kMostAnswersKept)
        trail_.erase(trail_.begin());
    at_ = qsizetype(trail_.size()) - 1;
    show(answer, true);
}

void PopupCommand::moveInTrail(int step)
{
    const qsizetype to = at_ + step;
    if (at_ < 0 || to < 0 || to >= qsizetype(trail_.size()))
        return;
    at_ = to;
    show(trail_[size_t(at_)], false);
}

void PopupCommand::show(const PopupAnswer& answer, bool read)
{
    PopupWindow& window = *window_;
    window.setWindowTitle(popupTitle(answer));
    switch (answer.kind) {
    case PopupAnswer::Kind::AskForTerm:
        window.header().show(kAskForTerm, false, false);
        window.showLocalPage(
            localPage(kApplicationTitle, u"<p>" + htmlEscaped(kAskForTerm) + u"</p>", colours()));
        return;
    case PopupAnswer::Kind::Suggestions: {
        window.header().show(answer.keyword, false, false);
        const DictionaryView view = dictionary_.current();
        window.showLocalPage(suggestionsPageHtml(
            answer.keyword, suggestedKeywords(view, answer.keyword, answer.sameStem), colours()));
        return;
    }
    case PopupAnswer::Kind::NoPage:
        window.header().show(answer.keyword, false, false);
        window.showLocalPage(noPageYetHtml(answer.keyword, colours()));
        return;
    case PopupAnswer::Kind::Entry:
        window.header().show(answer.keyword, true, lists_.isFavorite(answer.keyword));
        window.header().setNote(popupFormNote(answer));
        if (const auto copy = saved_ ? saved_->find(answer.address) : std::nullopt)
            window.showSavedCopy(copy->filePath, copy->savedAt, answer.address);
        else
            window.showLive(answer.address);
        if (read)
            lists_.record(answer.keyword, answer.address, settings_.keepHistory());
        return;
    }
}

void PopupCommand::showEntryFailed(const QUrl& url)
{
    if (at_ < 0 || trail_[size_t(at_)].kind != PopupAnswer::Kind::Entry)
        return;
    window_->showLocalPage(entryNotLoadedHtml(trail_[size_t(at_)].keyword, url.toString(),
                                              colours(), SavedCopyNote::None));
}

void PopupCommand::runLocalCommand(const QString& command, const QString& argument)
{
    // The commands the popup's pages offer; any other name is not the popup's.
    if (command == kShowEntryCommand)
        push(lookUpHere(argument));
    else if (command == kSearchWebCommand)
        Q_EMIT webSearchRequested(argument);
    else if (command == kTryAgainCommand)
        window_->showLive(argument);
    else if (command == kOpenInBrowserCommand)
        desktop_.openInBrowser(argument);
}

void PopupCommand::toggleFavorite()
{
    if (at_ < 0 || trail_[size_t(at_)].kind != PopupAnswer::Kind::Entry) {
        if (window_)
            window_->header().setFavorite(false);
        return;
    }
    const PopupAnswer& entry = trail_[size_t(at_)];
    window_->header().setFavorite(lists_.toggleFavorite(entry.keyword, entry.address));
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
