// The reader view on a large article: a page of about 1 MB shaped like an
// encyclopedia's article, served on a loopback server. Per run, from the pane's
// document ready: the article's beginning found, and its reader page loaded (the
// first paint of the reader view); the whole article found (read, as the reader
// view does, once the beginning is shown), and its reader page loaded in place of
// the beginning's. Memory: what reading adds to the resident memory of this
// process and the engine's, against the page loaded without reading: at the
// beginning found, at the whole found, and once the whole is shown and left to
// settle; the first two also counting only this process and the page's engine
// process, where the extraction runs. Those figures hold whatever garbage the
// script engine has not collected yet at that moment, so they move with when it
// collects; the most the page's engine process held while reading (its peak,
// reset before the reading) does not. Given LASTING seconds, each run then waits
// that long with the whole shown, for the script engine to collect by itself, and
// tells what the reading still holds in this process and the page's engine process:
// what it leaves, as against what it holds for a while.
// The reader pane is made once and kept, as the program's windows keep theirs;
// it starts on its blank page (newReaderPane), so its engine process is up before
// the first run, as it is in the program by the time a page is read.
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 reader_bench [RUNS [LASTING]]
#include "BenchTiming.h"
#include "browser/LoopbackWebServer.h"
#include "browser/ReaderFixturePages.h"
#include "core/platform/LargeAllocations.h"
#include "ui/browser/ArticleExtractor.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/browser/PanePage.h"
#include "ui/browser/ReaderPane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace lexivane;
using lexivane::bench::median;
using lexivane::bench::msSince;

namespace {

// Resident kilobytes of this process and of every process it started (the
// engine's), read from /proc.
qint64 residentKb()
{
    const QString self = QString::number(getpid());
    qint64 total = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : pids) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const auto field = [&text](const QByteArray& name) {
            const qsizetype at = text.indexOf(QByteArray("\n" + name + ":"));
            if (at < 0)
                return QByteArray();
            const qsizetype end = text.indexOf('\n', at + 1);
            return text.mid(at + name.size() + 2, end - at - name.size() - 2).trimmed();
        };
        // The engine's processes are children (or grandchildren, through its zygote).
        bool ours = pid == self;
        for (QString parent = QString::fromLatin1(field("PPid"));
             !ours && parent != u"0" && !parent.isEmpty();) {
            if (parent == self) {
                ours = true;
                break;
            }
            QFile up(QStringLiteral("/proc/") + parent + QStringLiteral("/status"));
            if (!up.open(QIODevice::ReadOnly))
                break;
            const QByteArray upText = up.readAll();
            const qsizetype at = upText.indexOf("\nPPid:");
            parent = QString::fromLatin1(
                upText.mid(at + 6, upText.indexOf('\n', at + 1) - at - 6).trimmed());
        }
        if (ours)
            total += field("VmRSS").split(' ').value(0).toLongLong();
    }
    return total;
}

// A figure in kilobytes of a process's status: VmRSS, its resident memory now;
// VmHWM, the most it has held since its peak was last reset. 0 where unknown.
qint64 statusKbOf(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = status.readAll();
    const QByteArray key = "\n" + field + ":";
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return 0;
    const qsizetype from = at + key.size();
    return text.mid(from, text.indexOf('\n', from) - from)
        .trimmed()
        .split(' ')
        .value(0)
        .toLongLong();
}

// Resident kilobytes of this process and of the given engine processes.
qint64 residentKbOf(const QList<qint64>& enginePids)
{
    qint64 total = 0;
    for (const qint64 pid : enginePids + QList<qint64>{getpid()})
        total += statusKbOf(pid, "VmRSS");
    return total;
}

// Makes the process's peak its resident memory now; false where the system
// does not allow it.
bool resetPeakOf(qint64 pid)
{
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

template <typename Signal, typename Sender> bool waitFor(Sender* sender, Signal signal, int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, [&loop] { loop.exit(1); });
    QObject::connect(sender, signal, &loop, [&loop] { loop.exit(0); });
    return loop.exec() == 0;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    // As the program starts, so that what it gives back is measured here too.
    returnLargeAllocationsToTheSystem();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    registerLocalScheme();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int lastingS = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;

    const QByteArray article = testing::longEncyclopediaPage(1'000'000);
    testing::LoopbackWebServer server;
    server.setPage(QStringLiteral("/article"), article);
    std::printf("article: %.2f MB\n", double(article.size()) / 1e6);

    QWebEngineView* reader = newReaderPane(QStringLiteral("reader"), nullptr);
    reader->resize(1000, 700);
    reader->show();
    if (!waitFor(reader->page(), &QWebEnginePage::loadFinished, 30000)) {
        std::fprintf(stderr, "the reader pane did not start\n");
        return 1;
    }
    settle(500);
    // What keeping the pane warm costs, whether or not an article is ever shown.
    const qint64 readerPid = reader->page()->renderProcessPid();
    std::printf("the reader pane's engine process on its blank page (resident, with the "
                "pages it shares with the engine's other processes): %.1f MB\n",
                double(residentKbOf({readerPid}) - residentKbOf({})) / 1024.0);

    std::vector<double> beginningFound, beginningShown, wholeFound, wholeShown;
    std::vector<double> beginningKb, wholeKb, settledKb;
    // The same, counting only this process and the page's engine process, where
    // the extraction runs: the engine's other processes come and go between runs.
    std::vector<double> beginningHereKb, wholeHereKb, settledHereKb;
    std::vector<double> peakEngineKb;
    // Seconds after the whole is shown, and what the reading holds then.
    std::vector<double> lastingHereKb, collectedAtS;
    for (int run = 0; run < runs; ++run) {
        QWebEngineView pane;
        pane.setPage(new PanePage(&pane));
        pane.resize(1000, 700);
        pane.show();
        auto* page = static_cast<PanePage*>(pane.page());
        ArticleExtractor extractor(*page);

        // The page alone: loaded to its end, then left to settle.
        openInPane(pane, server.address(QStringLiteral("/article")));
        if (!waitFor(page, &QWebEnginePage::loadFinished, 30000)) {
            std::fprintf(stderr, "the article did not load\n");
            return 1;
        }
        settle(500);
        const qint64 before = residentKb();
        const QList<qint64> pagePid{page->renderProcessPid()};
        const qint64 beforeHere = residentKbOf(pagePid);
        // What the page's engine process holds at most while reading, garbage its
        // collector has not taken back yet included, whenever it does.
        const qint64 beforeEngine = statusKbOf(pagePid.front(), "VmRSS");
        const bool peakKnown = resetPeakOf(pagePid.front());

        QElapsedTimer timer;
        timer.start();
        double beginningAt = -1, beginningShownAt = -1, wholeAt = -1, wholeShownAt = -1;
        qint64 atBeginning = 0, atWhole = 0, atBeginningHere = 0, atWholeHere = 0, peakEngine = 0;
        QEventLoop shown;
        QObject::connect(&extractor, &ArticleExtractor::beginningFound, &shown,
                         [&](const ExtractedArticle& beginning) {
                             beginningAt = msSince(timer);
                             atBeginning = residentKb();
                             atBeginningHere = residentKbOf(pagePid);
                             readerPageOf(*reader).showHtml(readerPageHtml(beginning, {}));
                         });
        QObject::connect(&extractor, &ArticleExtractor::articleFound, &shown,
                         [&](const ExtractedArticle& whole) {
                             wholeAt = msSince(timer);
                             atWhole = residentKb();
                             atWholeHere = residentKbOf(pagePid);
                             peakEngine = statusKbOf(pagePid.front(), "VmHWM");
                             readerPageOf(*reader).showHtmlInPlace(readerPageHtml(whole, {}));
                         });
        QObject::connect(&extractor, &ArticleExtractor::noArticle, &shown,
                         [&shown] { shown.exit(1); });
        QObject::connect(reader->page(), &QWebEnginePage::loadFinished, &shown, [&] {
            if (wholeAt >= 0) {
                wholeShownAt = msSince(timer);
                shown.exit(0);
            } else if (beginningAt >= 0 && beginningShownAt < 0) {
                // As the reader view does: the whole is read once the beginning is shown.
                beginningShownAt = msSince(timer);
                extractor.readWhole();
            }
        });
        QTimer::singleShot(30000, &shown, [&shown] { shown.exit(1); });
        // A document ready as the pane tells it: the read starts there.
        extractor.read();
        if (shown.exec() != 0 || beginningShownAt < 0) {
            std::fprintf(stderr, "the article was not shown beginning first, then whole\n");
            return 1;
        }
        settle(500);
        beginningFound.push_back(beginningAt);
        beginningShown.push_back(beginningShownAt);
        wholeFound.push_back(wholeAt);
        wholeShown.push_back(wholeShownAt);
        beginningKb.push_back(double(atBeginning - before));
        wholeKb.push_back(double(atWhole - before));
        settledKb.push_back(double(residentKb() - before));
        settledHereKb.push_back(double(residentKbOf(pagePid) - beforeHere));
        beginningHereKb.push_back(double(atBeginningHere - beforeHere));
        wholeHereKb.push_back(double(atWholeHere - beforeHere));
        if (peakKnown)
            peakEngineKb.push_back(double(peakEngine - beforeEngine));
        if (lastingS > 0) {
            // The engine collects on its own schedule, seconds after the work is
            // done; when it has, the page's process falls by the garbage at once.
            qint64 held = residentKbOf(pagePid);
            double fellAt = 0;
            for (int second = 1; second <= lastingS; ++second) {
                settle(1000);
                const qint64 now = residentKbOf(pagePid);
                if (held - now > 2048)
                    fellAt = second;
                held = now;
            }
            lastingHereKb.push_back(double(held - beforeHere));
            collectedAtS.push_back(fellAt);
            std::fprintf(stderr,
                         "run %d: %d s after, the reading holds %.1f MB here, %.1f MB of "
                         "it in the page's engine process (fell by more than 2 MB last at "
                         "%.0f s)\n",
                         run + 1, lastingS, lastingHereKb.back() / 1024,
                         double(statusKbOf(pagePid.front(), "VmRSS") - beforeEngine) / 1024,
                         fellAt);
        }
        std::fprintf(
            stderr,
            "run %d: beginning %.0f, shown %.0f, whole %.0f, shown %.0f ms; "
            "added %.1f, %.1f, %.1f MB (here %.1f, %.1f, %.1f MB; engine's peak %.1f MB)\n",
            run + 1, beginningAt, beginningShownAt, wholeAt, wholeShownAt,
            beginningKb.back() / 1024, wholeKb.back() / 1024, settledKb.back() / 1024,
            beginningHereKb.back() / 1024, wholeHereKb.back() / 1024, settledHereKb.back() / 1024,
            peakKnown ? peakEngineKb.back() / 1024 : 0.0);
    }
    std::printf("document ready -> the article's beginning found: median %.1f ms\n",
                median(beginningFound));
    std::printf("document ready -> the beginning's reader page loaded (first paint): "
                "median %.1f ms\n",
                median(beginningShown));
    std::printf("document ready -> the whole article found: median %.1f ms\n", median(wholeFound));
    std::printf("document ready -> the whole article's reader page loaded: median %.1f ms\n",
                median(wholeShown));
    std::printf("memory added by reading the beginning: median %.1f MB\n",
                median(beginningKb) / 1024.0);
    std::printf("memory added by reading the whole (at the whole found; all the engine's "
                "processes, some of which come and go between runs): median %.1f MB\n",
                median(wholeKb) / 1024.0);
    std::printf("the same in this process and the page's engine process: beginning %.1f MB, "
                "whole %.1f MB, settled %.1f MB\n",
                median(beginningHereKb) / 1024.0, median(wholeHereKb) / 1024.0,
                median(settledHereKb) / 1024.0);
    std::printf("memory added with the whole shown, settled 500 ms: median %.1f MB\n",
                median(settledKb) / 1024.0);
    if (!peakEngineKb.empty())
        std::printf("the most the page's engine process held above its start while reading the "
                    "beginning and the whole: median %.1f MB\n",
                    median(peakEngineKb) / 1024.0);
    if (!lastingHereKb.empty())
        std::printf("what the reading holds %d s after the whole is shown, in this process and "
                    "the page's engine process: median %.1f MB (the engine's own collection "
                    "came at %.0f s, median)\n",
                    lastingS, median(lastingHereKb) / 1024.0, median(collectedAtS));
    delete reader;
    return 0;
}
