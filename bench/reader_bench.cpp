// The reader view on a large article: a page of about 1 MB shaped like an
// encyclopedia's article, served on a loopback server. Per run: from the pane's
// document ready to the article found, and to the reader page loaded; and what
// reading it adds to the resident memory of this process and the engine's
// (the page loaded without reading, against the same page once read, and once
// its reader page is shown as well).
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 reader_bench [RUNS]
#include "BenchTiming.h"
#include "browser/LoopbackWebServer.h"
#include "browser/ReaderFixturePages.h"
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    registerLocalScheme();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    const QByteArray paragraph =
        "<p>Writers of the period described journeys to distant places, meetings with "
        "teachers, and visions of other planes, and they argued about whether such journeys "
        "were real, imagined, or a kind of dream; <a href=\"/entry/x\">a link</a> here.</p>";
    const QByteArray article =
        testing::encyclopediaPage(paragraph.repeated(1'000'000 / paragraph.size()));
    testing::LoopbackWebServer server;
    server.setPage(QStringLiteral("/article"), article);
    std::printf("article: %.2f MB\n", double(article.size()) / 1e6);

    std::vector<double> found, shown, readingKb, addedKb;
    for (int run = 0; run < runs; ++run) {
        QWebEngineView pane;
        pane.setPage(new PanePage(&pane));
        QWebEngineView* reader = newReaderPane(QStringLiteral("reader"), nullptr);
        pane.resize(1000, 700);
        reader->resize(1000, 700);
        pane.show();
        reader->show();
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

        QElapsedTimer timer;
        timer.start();
        double articleAt = -1;
        qint64 afterReading = 0;
        QObject::connect(&extractor, &ArticleExtractor::articleFound, reader,
                         [&](const ExtractedArticle& found) {
                             articleAt = msSince(timer);
                             afterReading = residentKb();
                             readerPageOf(*reader).showHtml(readerPageHtml(found, {}));
                         });
        // A document ready as the pane tells it: the read starts there.
        extractor.read();
        if (!waitFor(reader->page(), &QWebEnginePage::loadFinished, 30000) || articleAt < 0) {
            std::fprintf(stderr, "no article was shown\n");
            return 1;
        }
        const double readerAt = msSince(timer);
        settle(500);
        found.push_back(articleAt);
        shown.push_back(readerAt);
        readingKb.push_back(double(afterReading - before));
        addedKb.push_back(double(residentKb() - before));
        delete reader;
    }
    std::printf("document ready -> article found: median %.1f ms\n", median(found));
    std::printf("document ready -> reader page loaded: median %.1f ms\n", median(shown));
    std::printf("memory added by reading it (the article found): median %.1f MB\n",
                median(readingKb) / 1024.0);
    std::printf("memory added by reading and showing it (with the reader pane's page): "
                "median %.1f MB\n",
                median(addedKb) / 1024.0);
    return 0;
}
