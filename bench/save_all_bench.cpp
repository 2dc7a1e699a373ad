// Save All from a loopback web server: PAGES generated entry pages (about 4 KB of
// text each, a style sheet and a script) fetched and saved by one run, four at a
// time, into a new saved folder; pages per second, and the longest time the
// interface thread was busy meanwhile (the longest gap between the ticks of a 1 ms
// timer, against the same timer with nothing running).
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 save_all_bench [PAGES] [RUNS]
#include "BenchTiming.h"
#include "GapWatch.h"
#include "browser/LoopbackWebServer.h"
#include "core/offline/SaveAllPlan.h"
#include "core/offline/SavedPages.h"
#include "core/platform/SerialWorker.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/saving/SaveAllRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineProfile>
#include <algorithm>
#include <cstdio>

using namespace lexivane;
using lexivane::bench::GapWatch;
using lexivane::bench::msSince;

namespace {

QByteArray page(int i)
{
    QByteArray text;
    for (int w = 0; w < 600; ++w)
        text += "word" + QByteArray::number((i * 31 + w * 17) % 5000) + ' ';
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Entry " +
           QByteArray::number(i) +
           "</title><style>body{font-family:serif}h1{color:#333}</style>"
           "<script>document.title += ' (read)';</script></head><body><h1>Entry " +
           QByteArray::number(i) + "</h1><p>" + text + "</p></body></html>";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    registerLocalScheme();
    QApplication app(argc, argv);
    SerialWorker worker;
    const int pages = argc > 1 ? std::atoi(argv[1]) : 500;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

    testing::LoopbackWebServer server;
    QList<EntryAddress> entries;
    for (int i = 0; i < pages; ++i) {
        const QString path = QStringLiteral("/entry/%1").arg(i);
        server.setPage(path, page(i));
        entries.append({QStringLiteral("Entry %1").arg(i), server.address(path)});
    }

    GapWatch watch;
    {
        QEventLoop idle;
        watch.start();
        QTimer::singleShot(2000, &idle, &QEventLoop::quit);
        idle.exec();
        const double gap = watch.stop();
        std::printf("idle: longest gap between 1 ms ticks %.1f ms; %d of %d gaps over 16 ms\n", gap,
                    watch.over16(), watch.ticks());
    }

    std::vector<double> rates;
    std::vector<double> gaps;
    for (int r = 0; r < runs; ++r) {
        QTemporaryDir dir;
        SavedPages saved(dir.filePath(QStringLiteral("saved")), worker);
        QWebEngineProfile profile;
        SaveAllRun run(profile, saved, saveAllPlan(entries, {}, QDateTime::currentDateTimeUtc()));
        QEventLoop loop;
        QObject::connect(&run, &SaveAllRun::finished, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        watch.start();
        run.start();
        loop.exec();
        const double gap = watch.stop();
        const double seconds = msSince(clock) / 1000;
        const double rate = run.savedCount() / seconds;
        std::printf("run %d: %d of %lld saved, %d failed in %.1f s = %.1f pages/s; "
                    "longest gap %.1f ms (at %.0f ms); %d of %d gaps over 16 ms\n",
                    r + 1, run.savedCount(), qlonglong(run.total()), run.failedCount(), seconds,
                    rate, gap, watch.longestAt(), watch.over16(), watch.ticks());
        rates.push_back(rate);
        gaps.push_back(gap);
        saved.waitForWrites();
    }
    std::sort(rates.begin(), rates.end());
    std::sort(gaps.begin(), gaps.end());
    std::printf("median: %.1f pages/s; longest gap %.1f ms\n", rates[rates.size() / 2],
                gaps[gaps.size() / 2]);
    return 0;
}
