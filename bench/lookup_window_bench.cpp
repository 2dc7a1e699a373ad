// The main window over a large dictionary, offscreen: how long the load takes, of
// which the read of the file, and how long the keyword list takes to be filled and
// painted after the read.
//   QT_QPA_PLATFORM=offscreen lookup_window_bench DICTIONARY.dll
#include "BenchTiming.h"
#include "support/MainWindowHarness.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdio>

using namespace lexivane;
using namespace lexivane::testing;
using lexivane::bench::msSince;

namespace {

} // namespace

int main(int argc, char* argv[])
{
    // As the program does: the panes share OpenGL contexts, and the program's own
    // scheme is known before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    lexivane::registerLocalScheme();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lookup_window_bench DICTIONARY.dll\n");
        return 2;
    }
    RecordingDesktop desktop;
    desktop.onMessage = [](const RecordingDesktop::Message& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    };
    AppContext context{.desktop = desktop};
    MainWindowHarness window(context, QString::fromLocal8Bit(argv[1]));
    MainWindow& mainWindow = window.mainWindow;
    const MainWindowControls& ui = window.ui;

    QElapsedTimer total;
    total.start();
    QElapsedTimer read;
    read.start();
    window.dictionary.current(); // the read the load would do first
    const double readMs = msSince(read);
    QElapsedTimer fill;
    fill.start();
    window.load(); // reuses the read: only the list is filled
    mainWindow.show();
    if (!QTest::qWaitForWindowExposed(&mainWindow))
        return 1;
    ui.keywordList->viewport()->repaint();
    const double fillMs = msSince(fill);
    std::printf("keywords listed                     %lld\n",
                static_cast<long long>(ui.keywordListModel->count()));
    std::printf("read of the file                    %.1f ms\n", readMs);
    std::printf("list filled and painted after read  %.1f ms\n", fillMs);

    // Emptying the box reloads every keyword from the unchanged file.
    QTest::keyClicks(ui.searchBox, "a");
    QElapsedTimer reload;
    reload.start();
    QTest::keyClick(ui.searchBox, Qt::Key_Backspace);
    ui.keywordList->viewport()->repaint();
    std::printf("blank box to full list, unchanged   %.1f ms\n", msSince(reload));
    std::printf("total                               %.1f ms\n", msSince(total));
    return 0;
}
