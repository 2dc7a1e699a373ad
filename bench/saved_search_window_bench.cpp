// Search inside the saved entries as the user does it, over a saved folder that
// saved_search_bench filled: the text in the search box, then Ctrl+Shift+F, timed
// from the key press to the results page's HTML handed to the home pane (the
// search runs on the saved folder's worker; the page is shown when its answer
// comes back to the interface thread).
// The queries are words of the saved pages' titles: the most frequent, one seen
// once, two words, two neighbours as a phrase, and one in capitals.
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 saved_search_window_bench
//   FOLDER [RUNS]
#include "BenchTiming.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedPages.h"
#include "core/pages/EntryOnScreen.h"
#include "core/store/Database.h"
#include "features/lookup/LookupCommands.h"
#include "features/saving/SavedEntriesCommand.h"
#include "support/Fixtures.h"
#include "support/MainWindowHarness.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lexivane;
using namespace lexivane::testing;
using lexivane::bench::msSince;

namespace {

struct Query
{
    const char* name;
    QString text;
};

// Queries made of the words of the first saved pages' titles.
QList<Query> queriesFrom(const QString& folder)
{
    auto db = Database::openUserFile(folder + u'/' + QStringView(kIndexFileName));
    if (!db)
        return {};
    auto rows = db->prepare(u"SELECT title FROM saved_pages LIMIT 200");
    if (!rows)
        return {};
    QStringList titles;
    (void)rows->forEachRow(
        [&](const Statement& row) { titles.append(row.text(0).value_or(QString()).toLower()); });
    QMap<QString, int> counts;
    for (const QString& title : titles) {
        for (const QString& word : title.split(u' ', Qt::SkipEmptyParts))
            ++counts[word];
    }
    if (counts.isEmpty())
        return {};
    QString common = counts.firstKey(), once;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(common))
            common = it.key();
        if (it.value() == 1 && once.isEmpty())
            once = it.key();
    }
    const QStringList first = titles.value(0).split(u' ', Qt::SkipEmptyParts);
    return {
        {"most frequent word", common},
        {"word seen once", once},
        {"two words", common + u' ' + once},
        {"phrase", u'"' + first.value(0) + u' ' + first.value(1) + u'"'},
        {"capitals", common.toUpper()},
        {"no match", QStringLiteral("zzyzx")},
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    lexivane::registerLocalScheme();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: saved_search_window_bench FOLDER [RUNS]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    const QList<Query> queries = queriesFrom(folder);
    if (queries.isEmpty()) {
        std::fprintf(stderr, "no saved pages in %s (fill it with saved_search_bench)\n", argv[1]);
        return 1;
    }

    QTemporaryDir dir;
    RecordingDesktop desktop;
    desktop.online = true;
    AppContext context{.desktop = desktop};
    // Nothing listens there: the start page fails at once, without the network.
    context.endpoints.makerSite = QStringLiteral("http://127.0.0.1:9/");
    MainWindowHarness window(context, makeDictionary(dir, QStringList{QStringLiteral("Tarot")}));
    SavedPages saved(folder, window.diskWorker);
    wireLookupCommands(window.mainWindow, window.browsers, window.dictionary, window.settings,
                       desktop);
    window.browsers.setSavedPages(saved);
    SavedEntriesCommand command(window.mainWindow, window.browsers, saved, window.dictionary,
                                desktop);
    window.loadAndShow(MainWindowHarness::Home::Shown);

    // Each results page handed to the home pane is a page shown.
    int pagesShown = 0;
    QObject::connect(&window.entryOnScreen, &EntryOnScreen::changed, [&] { ++pagesShown; });

    std::vector<double> medians;
    for (const Query& query : queries) {
        std::vector<double> times;
        for (int i = 0; i < runs + 1; ++i) {
            window.ui.searchBox->setText(query.text);
            window.ui.searchBox->setFocus();
            const int before = pagesShown;
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(window.ui.searchBox, Qt::Key_F,
                            Qt::ControlModifier | Qt::ShiftModifier);
            while (pagesShown == before && timer.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            const double ms = msSince(timer);
            if (pagesShown == before) {
                std::fprintf(stderr, "no results page for %s after 10 s\n", qPrintable(query.text));
                return 1;
            }
            // The first search of each query fills the caches; it is not counted.
            if (i > 0)
                times.push_back(ms);
            // The pane shows the page between searches, as it would for a user.
            QTest::qWait(20);
        }
        std::sort(times.begin(), times.end());
        medians.push_back(times[times.size() / 2]);
        std::printf("%-20s %-30s median %7.2f ms   worst %7.2f ms\n", query.name,
                    qPrintable(query.text), times[times.size() / 2], times.back());
    }
    std::sort(medians.begin(), medians.end());
    std::printf("median over the queries' medians: %.2f ms; slowest median %.2f ms\n",
                medians[medians.size() / 2], medians.back());
    return 0;
}
