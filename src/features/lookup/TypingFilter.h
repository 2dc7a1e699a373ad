#pragma once

#include "core/lookup/KeyQuery.h"
#include "core/lookup/LookupDictionary.h"
#include "core/lookup/LookupRule.h"

#include <QFutureWatcher>
#include <QObject>
#include <deque>

namespace lexivane {

class MainWindow;
class Settings;

// "Filter as You Type": each edit of the search box, and each change of the
// mode, lists the matches of the current mode (Exact or WildCard) as the Search
// command would, without its messages, focus move or page load. The scan runs on a worker thread
// over the dictionary's immutable snapshot so that typing never waits for it; at most one scan
// runs, an edit made meanwhile stops it and is folded with later ones into one more scan of the
// box's latest text, and a result reaches the list only while the box still holds the text and
// mode it was made for.
// A text that extends one listed a moment ago is matched among that one's rows only, and a
// text listed a moment ago (Backspace) is listed again from those rows.
class TypingFilter final : public QObject
{
    Q_OBJECT
public:
    TypingFilter(MainWindow& mainWindow, LookupDictionary& dictionary, const Settings& settings);
    ~TypingFilter() override;

    // No scan running or waiting.
    bool isIdle() const { return !scanning_ && !waiting_; }

Q_SIGNALS:
    // The list now shows the matches of the box's text.
    void listed();

private:
    struct Scan
    {
        QString text;
        SearchMode mode;
        KeyQuery query;
        DictionaryView view;
        // The rows the matches are among; null for every key.
        std::shared_ptr<const KeyRows> among;
        // `among` are the matches themselves: the text was listed a moment ago.
        bool amongIsAnswer = false;
        std::shared_ptr<StopFlag> stop;
        std::shared_ptr<const KeyRows> rows;
    };
    struct Recent
    {
        KeyQuery query;
        std::shared_ptr<const KeyRows> rows;
    };
    bool wantsScan(const QString& text) const;
    void onEdited(const QString& text);
    void start();
    void onFinished();
    void stopScan();
    // The recent result the next scan can start from, or null.
    const Recent* narrowestFor(const DictionaryView& view, const KeyQuery& query);
    void remember(const Scan& scan);

    MainWindow& mainWindow_;
    LookupDictionary& dictionary_;
    const Settings& settings_;
    QFutureWatcher<Scan> watcher_;
    std::shared_ptr<StopFlag> stop_;
    // From the start of a scan until its result has been looked at; the future
    // itself reports finished before its watcher has told us.
    bool scanning_ = false;
    bool waiting_ = false;
    // The latest results, newest first, all of one snapshot.
    std::weak_ptr<const DictionarySnapshot> recentOf_;
    std::deque<Recent> recent_;
};

} // namespace lexivane
