#include "TypingFilter.h"

#include "core/platform/Settings.h"
#include "ui/mainwindow/MainWindow.h"

#include <QtConcurrent/QtConcurrentRun>

namespace lexivane {

namespace {

// Enough for a word typed and taken back letter by letter; a one-letter WildCard
// result is 4 MB at a million keywords, so the few kept stay well under the keys.
constexpr size_t kRecentResults = 8;

KeyQuery queryFor(const QString& text, SearchMode mode, bool ignoreAccents)
{
    return mode == SearchMode::WildCard ? wildCardQuery(text, ignoreAccents)
                                        : exactQuery(text, ignoreAccents);
}

} // namespace

TypingFilter::TypingFilter(MainWindow& mainWindow, LookupDictionary& dictionary,
                           const Settings& settings)
    : QObject(&mainWindow), mainWindow_(mainWindow), dictionary_(dictionary), settings_(settings)
{
    connect(&mainWindow, &MainWindow::searchTextEdited, this, &TypingFilter::onEdited);
    // A list left from the other mode, or from the other way of reading accents,
    // would not match the options on view.
    connect(&mainWindow, &MainWindow::searchModeChanged, this,
            [this] { onEdited(mainWindow_.searchText()); });
    connect(&settings, &Settings::changed, this, [this](Settings::Value which) {
        if (which == Settings::Value::MatchWithoutAccents)
            onEdited(mainWindow_.searchText());
    });
    connect(&watcher_, &QFutureWatcher<Scan>::finished, this, &TypingFilter::onFinished);
}

TypingFilter::~TypingFilter()
{
    // The scan holds its own share of the keys; only the pool's thread is waited for.
    stopScan();
    if (scanning_)
        watcher_.waitForFinished();
}

bool TypingFilter::wantsScan(const QString& text) const
{
    // A blank box is the window's own case: it lists every keyword at once.
    return settings_.filterAsYouType() && mainWindow_.searchMode() != SearchMode::WebSearch &&
           !isBlank(text);
}

void TypingFilter::stopScan()
{
    if (stop_)
        stop_->store(true, std::memory_order_relaxed);
}

void TypingFilter::onEdited(const QString& text)
{
    if (!wantsScan(text))
        return;
    if (scanning_) {
        // What it is finding is no longer asked for.
        stopScan();
        waiting_ = true;
        return;
    }
    start();
}

const TypingFilter::Recent* TypingFilter::narrowestFor(const DictionaryView& view,
                                                       const KeyQuery& query)
{
    if (recentOf_.lock() != view.snapshot) {
        recent_.clear();
        recentOf_ = view.snapshot;
        return nullptr;
    }
    const Recent* best = nullptr;
    for (const Recent& r : recent_) {
        if (r.query == query)
            return &r;
        if (query.narrows(r.query) && (!best || r.rows->size() < best->rows->size()))
            best = &r;
    }
    return best;
}

void TypingFilter::remember(const Scan& scan)
{
    if (recentOf_.lock() != scan.view.snapshot)
        return;
    std::erase_if(recent_, [&](const Recent& r) { return r.query == scan.query; });
    recent_.push_front({scan.query, scan.rows});
    if (recent_.size() > kRecentResults)
        recent_.pop_back();
}

void TypingFilter::start()
{
    const QString text = mainWindow_.searchText();
    const SearchMode mode = mainWindow_.searchMode();
    const KeyQuery query = queryFor(text, mode, settings_.matchWithoutAccents());
    DictionaryView view = dictionary_.current();
    const Recent* from = narrowestFor(view, query);
    stop_ = std::make_shared<StopFlag>(false);
    Scan scan{text,
              mode,
              query,
              std::move(view),
              from ? from->rows : nullptr,
              from && from->query == query,
              stop_,
              nullptr};
    scanning_ = true;
    watcher_.setFuture(QtConcurrent::run([scan = std::move(scan)]() mutable {
        const LoweredKeys& keys = scan.view.matchingKeys(scan.query.ignoresAccents);
        const StopFlag* stop = scan.stop.get();
        if (scan.among && (scan.amongIsAnswer || scan.among->empty()))
            scan.rows = scan.among;
        // Picking most of the keys one run at a time costs more than a scan of
        // them all split among the cores.
        else if (!scan.among || qsizetype(scan.among->size()) * 4 > keys.size())
            scan.rows = std::make_shared<const KeyRows>(matchKeys(keys, scan.query, stop));
        else
            scan.rows =
                std::make_shared<const KeyRows>(matchAmong(keys, scan.query, *scan.among, stop));
        // Moved out: a short text in WildCard matches nearly every keyword.
        return std::move(scan);
    }));
}

void TypingFilter::onFinished()
{
    scanning_ = false;
    Scan scan = watcher_.future().takeResult();
    const QString now = mainWindow_.searchText();
    // A scan told to stop may have stopped short: its rows are no answer.
    const bool complete = !scan.stop->load(std::memory_order_relaxed);
    const bool stillCurrent =
        complete && scan.text == now && scan.mode == mainWindow_.searchMode() &&
        scan.query.ignoresAccents == settings_.matchWithoutAccents() && settings_.filterAsYouType();
    if (complete)
        remember(scan);
    if (stillCurrent) {
        mainWindow_.showKeywords(scan.view, scan.rows);
        Q_EMIT listed();
    }
    if (std::exchange(waiting_, false) && !stillCurrent && wantsScan(now))
        start();
}

} // namespace lexivane
