#include "TypingFilter.h"

#include <QtConcurrent/QtConcurrentRun>

namespace lexivane {

TypingFilter::TypingFilter(MainWindow& mainWindow, LookupDictionary& dictionary,
                           const Settings& settings)
    : QObject(&mainWindow), mainWindow_(mainWindow), dictionary_(dictionary), settings_(settings)
{
    connect(&mainWindow, &MainWindow::searchTextEdited, this, &TypingFilter::onEdited);
    // A list left from the other mode would not match the option on view.
    connect(&mainWindow, &MainWindow::searchModeChanged, this,
            [this] { onEdited(mainWindow_.searchText()); });
    connect(&watcher_, &QFutureWatcher<Scan>::finished, this, &TypingFilter::onFinished);
}

bool TypingFilter::wantsScan(const QString& text) const
{
    // A blank box is the window's own case: it lists every keyword at once.
    return settings_.filterAsYouType() && mainWindow_.searchMode() != SearchMode::WebSearch &&
           !isBlank(text);
}

void TypingFilter::onEdited(const QString& text)
{
    if (!wantsScan(text))
        return;
    if (scanning_) {
        waiting_ = true;
        return;
    }
    start();
}

void TypingFilter::start()
{
    Scan scan{mainWindow_.searchText(), mainWindow_.searchMode(), dictionary_.current(), {}};
    scanning_ = true;
    watcher_.setFuture(QtConcurrent::run([scan = std::move(scan)]() mutable {
        const LoweredKeys& keys = *scan.view.lowered;
        scan.rows = scan.mode == SearchMode::WildCard
                        ? wildCardMatches(keys, wildCardPattern(scan.text))
                        : exactMatches(keys, exactTerm(scan.text));
        return scan;
    }));
}

void TypingFilter::onFinished()
{
    scanning_ = false;
    // Taken, not copied: a short text in WildCard matches nearly every keyword.
    Scan scan = watcher_.future().takeResult();
    const QString now = mainWindow_.searchText();
    const bool stillCurrent =
        scan.text == now && scan.mode == mainWindow_.searchMode() && settings_.filterAsYouType();
    if (stillCurrent) {
        mainWindow_.showKeywords(scan.view, std::move(scan.rows));
        Q_EMIT listed();
    }
    if (std::exchange(waiting_, false) && !stillCurrent && wantsScan(now))
        start();
}

} // namespace lexivane
