// The lookup commands on a large dictionary whose file has not changed since the
// last command, driven as a user drives them, offscreen:
//   - Search (button) and Enter, from the key press or click to the filled and
//     painted keyword list;
//   - Display and a double click, from the click to the home pane's navigation
//     request (the command's own part, and until the pane reports the load as
//     started).
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 lookup_commands_bench DICTIONARY.dll
//   [RUNS]
#include "BenchTiming.h"
#include "features/lookup/LookupCommands.h"
#include "support/MainWindowHarness.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace lexivane;
using namespace lexivane::testing;
using lexivane::bench::msSince;

namespace {

struct Timing
{
    double medianMs;
    double maxMs;
};

// The median and the worst of RUNS timings; prepare runs untimed before each.
Timing measure(int runs, const std::function<void()>& prepare, const std::function<double()>& timed)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        times.push_back(timed());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void report(const char* what, Timing t, qsizetype listed)
{
    std::printf("%-52s median %7.1f ms   max %7.1f ms   (%lld listed)\n", what, t.medianMs, t.maxMs,
                static_cast<long long>(listed));
}

} // namespace

int main(int argc, char* argv[])
{
    // The dictionary's links name hosts that should not be looked up: every name
    // resolves to nothing, so a load fails at once without touching the network.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --host-resolver-rules=\"MAP * ~NOTFOUND\"");
    // As the program does: the panes share OpenGL contexts, and the program's own
    // scheme is known before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    lexivane::registerLocalScheme();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lookup_commands_bench DICTIONARY.dll [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;

    RecordingDesktop desktop;
    desktop.online = true;
    AppContext context{.desktop = desktop};
    // Nothing listens there: the pane's loads fail at once and touch no network.
    context.endpoints.makerSite = QStringLiteral("http://127.0.0.1:9/");
    MainWindowHarness window(context, QString::fromLocal8Bit(argv[1]));
    MainWindow& mainWindow = window.mainWindow;
    BrowserWindows& browsers = window.browsers;
    const MainWindowControls& ui = window.ui;
    wireLookupCommands(mainWindow, browsers, window.dictionary, window.settings, desktop);

    QElapsedTimer firstRead;
    firstRead.start();
    window.load();
    std::printf("%-52s %7.1f ms\n", "start: first read and the full list", msSince(firstRead));
    browsers.showHome();
    mainWindow.show();
    if (!QTest::qWaitForWindowExposed(&mainWindow))
        return 1;
    QWebEngineView& pane = *browsers.home().findChild<QWebEngineView*>();

    const auto setBox = [&](const QString& text) {
        ui.searchBox->setText(text);
        desktop.messages.clear();
    };
    const auto pressEnter = [&] {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ui.searchBox, Qt::Key_Return);
        ui.keywordList->viewport()->repaint();
        return msSince(t);
    };
    const auto clickSearch = [&] {
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(ui.searchButton, Qt::LeftButton);
        ui.keywordList->viewport()->repaint();
        return msSince(t);
    };

    struct SearchCase
    {
        const char* name;
        QRadioButton* mode;
        QString text;
        bool enter;
    };
    const SearchCase searches[] = {
        {"Enter, Exact 'ta' (many matches)", ui.exactOption, QStringLiteral("ta"), true},
        {"Search button, Exact 'ta'", ui.exactOption, QStringLiteral("ta"), false},
        {"Enter, Exact 'tarotmagi' (few matches)", ui.exactOption, QStringLiteral("tarotmagi"),
         true},
        {"Enter, Exact 'qqq' (no match, message)", ui.exactOption, QStringLiteral("qqq"), true},
        {"Enter, Exact blanks (every keyword)", ui.exactOption, QStringLiteral("  "), true},
        {"Enter, WildCard 'rot' (many matches)", ui.wildcardOption, QStringLiteral("rot"), true},
        {"Search button, WildCard '*gic*'", ui.wildcardOption, QStringLiteral("*gic*"), false},
        {"Enter, WildCard 'qqq' (no match, message)", ui.wildcardOption, QStringLiteral("qqq"),
         true},
    };
    for (const SearchCase& c : searches) {
        c.mode->setChecked(true);
        const Timing t = measure(
            runs, [&] { setBox(c.text); },
            c.enter ? std::function<double()>(pressEnter) : clickSearch);
        report(c.name, t, ui.keywordListModel->count());
    }

    // Display and double click on the last keyword of the full list: the
    // lookup walks the whole dictionary before it finds the record.
    ui.exactOption->setChecked(true);
    mainWindow.showAllKeywords(window.dictionary.current());
    const int last = int(ui.keywordListModel->count()) - 1;
    const QModelIndex lastIndex = ui.keywordListModel->index(last);
    const auto selectLast = [&] {
        ui.searchBox->setText(QStringLiteral("x"));
        ui.keywordList->setCurrentIndex(lastIndex);
        ui.keywordList->scrollTo(lastIndex);
        // Let the pane settle, so a run does not wait for the last one's load.
        QTest::qWait(50);
    };
    const auto untilLoadStarts = [&](const std::function<void()>& act, bool commandOnly) {
        QSignalSpy started(&pane, &QWebEngineView::loadStarted);
        QElapsedTimer t;
        t.start();
        act();
        if (commandOnly)
            return msSince(t);
        if (started.isEmpty() && !started.wait(10000))
            return -1.0;
        return msSince(t);
    };
    const auto clickDisplay = [&] {
        QTest::mouseClick(ui.displayButton, Qt::LeftButton);
    };
    const auto doubleClickLast = [&] {
        QTest::mouseDClick(ui.keywordList->viewport(), Qt::LeftButton, {},
                           ui.keywordList->visualRect(lastIndex).center());
    };
    report("Display, last keyword: command to navigation call",
           measure(runs, selectLast, [&] { return untilLoadStarts(clickDisplay, true); }),
           ui.keywordListModel->count());
    report("Display, last keyword: click to load started",
           measure(runs, selectLast, [&] { return untilLoadStarts(clickDisplay, false); }),
           ui.keywordListModel->count());
    report("Double click, last keyword: command to navigation call",
           measure(runs, selectLast, [&] { return untilLoadStarts(doubleClickLast, true); }),
           ui.keywordListModel->count());
    report("Double click, last keyword: click to load started",
           measure(runs, selectLast, [&] { return untilLoadStarts(doubleClickLast, false); }),
           ui.keywordListModel->count());
    std::printf("home pane at %s\n", qPrintable(pane.url().toString()));
    return 0;
}
