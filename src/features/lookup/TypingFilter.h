#pragma once

#include "core/lookup/LookupDictionary.h"
#include "ui/mainwindow/MainWindow.h"

#include <QFutureWatcher>
#include <QObject>

namespace lexivane {

// "Filter as You Type": each edit of the search box, and each change of the
// mode, lists the matches of the current mode (Exact or WildCard) as the Search
// command would, without its messages, focus move or page load. The scan runs on a worker thread
// over the dictionary's immutable snapshot so that typing never waits for it; at most one scan
// runs, edits made meanwhile are folded into one more scan of the box's latest text, and a result
// reaches the list only while the box still holds the text and mode it was made for.
class TypingFilter final : public QObject
{
    Q_OBJECT
public:
    TypingFilter(MainWindow& mainWindow, LookupDictionary& dictionary, const Settings& settings);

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
        DictionaryView view;
        std::vector<qsizetype> rows;
    };
    bool wantsScan(const QString& text) const;
    void onEdited(const QString& text);
    void start();
    void onFinished();

    MainWindow& mainWindow_;
    LookupDictionary& dictionary_;
    const Settings& settings_;
    QFutureWatcher<Scan> watcher_;
    // From the start of a scan until its result has been looked at; the future
    // itself reports finished before its watcher has told us.
    bool scanning_ = false;
    bool waiting_ = false;
};

} // namespace lexivane
