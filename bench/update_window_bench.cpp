// File, Update as the user runs it, offscreen: an update file merged into a copy of
// a large dictionary through the program's own command, with the main window
// loaded over it. Prints how long the read and check of the update file took (to
// the progress window), the merge (to the message), and the longest gap between the
// ticks of a 1 ms timer on the interface thread meanwhile (against the same timer
// with nothing running). The progress window's pace is 1 ms, so that the message
// follows the merge at once.
//   QT_QPA_PLATFORM=offscreen update_window_bench DICTIONARY.dll UPDATE.dll [RUNS]
#include "BenchTiming.h"
#include "GapWatch.h"
#include "features/update/UpdateCommand.h"
#include "support/Controls.h"
#include "support/MainWindowHarness.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/dialogs/UpdateProgressDialog.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace lexivane;
using namespace lexivane::testing;
using lexivane::bench::GapWatch;
using lexivane::bench::median;
using lexivane::bench::msSince;
using namespace std::chrono_literals;

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    lexivane::registerLocalScheme();
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: update_window_bench DICTIONARY.dll UPDATE.dll [RUNS]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString update = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    GapWatch watch;
    {
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        watch.start();
        idle.exec();
        std::printf("idle: longest gap %.1f ms\n", watch.stop());
    }

    std::vector<double> reads, merges, gaps;
    for (int r = 0; r < runs; ++r) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("occult.dll"));
        if (!QFile::copy(source, path)) {
            std::fprintf(stderr, "cannot copy %s\n", argv[1]);
            return 2;
        }
        TestContext test(path);
        test.desktop.onMessage = [](const RecordingDesktop::Message& m) {
            std::printf("message: %s\n",
                        qPrintable(QString(m.text).replace(QChar(u'\r'), QStringLiteral(" / "))));
        };
        MainWindowHarness window(test.context, path);
        UpdateCommand* command =
            wireUpdateCommand(window.mainWindow, window.browsers, window.dictionary,
                              window.diskWorker, test.desktop, DictionaryPlaces{});
        command->progressInterval = 1ms;
        window.loadAndShow();
        std::printf("keywords listed: %lld\n",
                    static_cast<long long>(window.dictionary.current().size()));
        test.desktop.filesToChoose.enqueue(update);

        QElapsedTimer clock;
        double readMs = -1;
        watch.onTick = [&] {
            if (readMs < 0 && window.mainWindow.findChild<UpdateProgressDialog*>())
                readMs = msSince(clock);
        };
        QEventLoop loop;
        QObject::connect(command, &UpdateCommand::finished, &loop, &QEventLoop::quit);
        clock.start();
        watch.start();
        controlNamed<QAction>(window.mainWindow, "updateDictionaryAction")->trigger();
        loop.exec();
        const double gap = watch.stop();
        const double totalMs = msSince(clock);
        watch.onTick = nullptr;
        std::printf("run %d: read and check %.0f ms, merge %.0f ms (file chosen to message "
                    "%.0f ms); longest gap %.1f ms (at %.0f ms, %.1f ms of it running on the "
                    "interface thread), %d of %d gaps over 16 ms\n",
                    r + 1, readMs, totalMs - readMs, totalMs, gap, watch.longestAt(),
                    watch.longestBusy(), watch.over16(), watch.ticks());
        reads.push_back(readMs);
        merges.push_back(totalMs - readMs);
        gaps.push_back(gap);
    }
    std::printf("median read and check: %.0f ms\n", median(reads));
    std::printf("median merge time: %.0f ms\n", median(merges));
    std::printf("interface thread longest gap: %.0f ms\n", median(gaps));
    return 0;
}
