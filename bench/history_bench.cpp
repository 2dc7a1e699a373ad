// The history and favorites on the interface thread, with 1,000 records of each
// in the file: recording an entry shown and toggling a favorite (the file is
// written by a thread of its own), and the captions the History and Favorites
// menus show.
//   history_bench [FOLDER] [RUNS]
// FOLDER is where the file is made (a temporary folder by default); give one on
// the disk that holds the user's data folder to count that disk's writes.
#include "BenchTiming.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/history/HistoryRules.h"
#include "core/history/MenuCaption.h"
#include "core/platform/SerialWorker.h"
#include "core/store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace lexivane;
using lexivane::bench::medianMs;
using lexivane::bench::msSince;

namespace {

QString keyword(int i)
{
    return QStringLiteral("Keyword number %1 of the history").arg(i);
}

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %.3f ms, 90th %.3f ms, worst %.3f ms (%zu runs)\n", what,
                times[times.size() / 2], times[times.size() * 9 / 10], times.back(), times.size());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    SerialWorker worker;
    QTemporaryDir temporary(argc > 1 ? QString::fromLocal8Bit(argv[1]) + u"/history-bench-XXXXXX"
                                     : QDir::tempPath() + u"/history-bench-XXXXXX");
    const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
    const QString path = temporary.filePath(QStringLiteral("history.sqlite"));

    {
        HistoryAndFavorites lists;
        if (!lists.useFile(path, worker)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
            return 2;
        }
        FavoritesList favorites;
        for (int i = 0; i < kHistoryLimit; ++i) {
            lists.record(keyword(i), QStringLiteral("http://h.example/%1").arg(i), true);
            favorites.append({keyword(i), QStringLiteral("http://h.example/%1").arg(i), {}});
        }
        lists.importFavorites(favorites, [](const QString&) { return true; });
    }

    QElapsedTimer timer;
    timer.start();
    HistoryAndFavorites lists;
    lists.useFile(path, worker);
    std::printf("file read at start: %.2f ms (%lld history records, %lld favorites)\n",
                msSince(timer), static_cast<long long>(lists.history().size()),
                static_cast<long long>(lists.favorites().size()));

    std::vector<double> record, recordAgain, toggle;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        lists.record(keyword(kHistoryLimit + i), QStringLiteral("http://h.example/new"), true);
        record.push_back(msSince(timer));
        timer.restart();
        lists.record(keyword(kHistoryLimit + i / 2), QStringLiteral("http://h.example/a"), true);
        recordAgain.push_back(msSince(timer));
        timer.restart();
        lists.toggleFavorite(keyword(i), QStringLiteral("http://h.example/t"));
        toggle.push_back(msSince(timer));
    }
    timer.restart();
    lists.waitForWrites();
    std::printf("the writing thread finished %d changes %.2f ms after the last was made\n",
                3 * runs, msSince(timer));
    report("record a new keyword (the oldest goes)", record);
    report("record a keyword read before (moves up)", recordAgain);
    report("toggle a favorite", toggle);

    QStringList captions;
    const double recent = medianMs(runs, [&] {
        captions.clear();
        for (const HistoryRecord& r : mostRecent(lists.history()))
            captions.append(menuCaption(r.keyword));
    });
    const double favorites = medianMs(runs, [&] {
        captions.clear();
        for (const Favorite& f : lists.favorites())
            captions.append(menuCaption(f.keyword));
    });
    std::printf("captions of the 15 most recent: median %.3f ms\n", recent);
    std::printf("captions of %lld favorites: median %.3f ms\n",
                static_cast<long long>(lists.favorites().size()), favorites);

    // A file that another program filled without the limit: only the kept records
    // are read at start, and the rest are trimmed by the writing thread.
    const QString big = temporary.filePath(QStringLiteral("big.sqlite"));
    {
        HistoryAndFavorites made;
        made.useFile(big, worker);
    }
    {
        auto db = Database::openUserFile(big);
        if (!db || !db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 1000000) INSERT INTO history SELECT "
                             "'Keyword number ' || i || ' of the history', "
                             "'http://h.example/' || i, i FROM n")) {
            std::fprintf(stderr, "cannot fill %s\n", qPrintable(big));
            return 2;
        }
    }
    timer.restart();
    HistoryAndFavorites bigLists;
    bigLists.useFile(big, worker);
    std::printf("1,000,000-record file read at start: %.2f ms (%lld kept)\n", msSince(timer),
                static_cast<long long>(bigLists.history().size()));
    timer.restart();
    bigLists.waitForWrites();
    std::printf("the writing thread trimmed it to them in %.2f ms more\n", msSince(timer));
    return 0;
}
