// The first sentences of saved entries in the keyword list, offscreen, with ENTRIES
// (10,000) keywords whose entries are all saved: how long the saved pages' worker
// takes to read the map of first sentences at start; then, per row on the
// interface thread, the tooltip's text as the view asks the model for it, the
// tooltip shown for the row under the pointer, and a selection moved by a key
// with its status line (median, 99th percentile, worst); and what deriving one
// first sentence costs when a page is saved (an article's, and a page without one).
//   QT_QPA_PLATFORM=offscreen keyword_notes_bench [ENTRIES] [ROWS]
#include "BenchTiming.h"
#include "core/offline/FirstSentence.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedIndex.h"
#include "core/offline/SavedPages.h"
#include "core/platform/SerialWorker.h"
#include "features/saving/SavedEntriesCommand.h"
#include "support/EventWait.h"
#include "support/Fixtures.h"
#include "support/MainWindowHarness.h"
#include "ui/browser/LocalPageServer.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <cstdio>

using namespace lexivane;
using namespace lexivane::testing;
using lexivane::bench::medianMs;
using lexivane::bench::msSince;

namespace {

QString addressOf(int n)
{
    return QStringLiteral("http://entries.example/entry-%1").arg(n);
}

QString sentenceOf(int n)
{
    return QStringLiteral("Entry %1 is a practice of the occult arts described in the "
                          "dictionary, with a first sentence of ordinary length.")
        .arg(n);
}

void printTimes(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %.4f ms, 99%% %.4f ms, worst %.4f ms (%zu rows)\n", what,
                times[times.size() / 2], times[times.size() * 99 / 100], times.back(),
                times.size());
}

// An article page of about 100 KB: the site around it and a long article.
QString articlePage()
{
    QString html = QStringLiteral(
        "<html><head><title>Alchemy</title><script>var x = 1;</script></head><body>"
        "<header><p>The free encyclopedia that anyone can edit, with its menus.</p></header>"
        "<div class=\"mw-sidebar\"><ul><li><a href=\"/\">Main page</a></li></ul></div>"
        "<main><table class=\"infobox\"><tr><td>Symbol</td></tr></table>"
        "<p><b>Alchemy</b> (from Arabic: al-kimiya) is an ancient branch of natural "
        "philosophy, c. 1500 in Europe.<sup class=\"reference\">[1]</sup> It was practised "
        "widely.</p>");
    while (html.size() < 100'000)
        html += QStringLiteral("<h2>Section</h2><p>A paragraph of the article's body, with "
                               "<a href=\"/x\">links</a> and words, goes on for a while.</p>");
    return html + QStringLiteral("</main><footer><p>Last edited today.</p></footer></body></html>");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    lexivane::registerLocalScheme();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int entries = args.size() > 1 ? args[1].toInt() : 10'000;
    const int rows = args.size() > 2 ? args[2].toInt() : 2'000;

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("saved"));
    std::vector<DictionaryEntry> records;
    {
        auto index = SavedIndexWriter::open(folder);
        if (!index)
            return 1;
        for (int i = 0; i < entries; ++i) {
            const QString address = addressOf(i);
            const QString keyword = QStringLiteral("Entry %1").arg(i, 5, 10, QLatin1Char('0'));
            records.push_back({keyword, address, QStringLiteral("x")});
            const QByteArray file = "<p>" + sentenceOf(i).toUtf8() + "</p>";
            (void)writeFileAtomically(index->filePathFor(address), file);
            (void)index->add({address,
                              {keyword},
                              keyword,
                              QDateTime::currentDateTimeUtc(),
                              file.size(),
                              sentenceOf(i),
                              sentenceOf(i)},
                             SavedIndexWriter::Commit::Later);
        }
        if (!index->commit())
            return 1;
    }

    {
        // What the saved pages' worker reads at start, off the interface thread.
        auto reader = SavedIndexReader::open(folder);
        if (!reader)
            return 1;
        const double readMs = medianMs(5, [&] { (void)reader->firstSentences(); });
        std::printf("saved entries                                %d\n", entries);
        std::printf("map of first sentences read (worker)         %.1f ms (median)\n", readMs);
    }

    RecordingDesktop desktop;
    AppContext context{.desktop = desktop};
    SerialWorker worker;
    SavedPages saved(folder, worker);
    QSignalSpy loaded(&saved, &SavedPages::firstSentencesChanged);
    MainWindowHarness window(context, makeDictionary(dir, records));
    window.browsers.setSavedPages(saved);
    new SavedEntriesCommand(window.mainWindow, window.browsers, saved, window.dictionary, desktop);
    window.load();
    window.mainWindow.show();
    if (!QTest::qWaitForWindowExposed(&window.mainWindow) ||
        !waitUntil([&] { return !loaded.isEmpty(); }, 60'000))
        return 1;

    QTableView& list = *window.ui.keywordList;
    QAbstractItemModel& model = *list.model();
    const int step = std::max(1, int(model.rowCount()) / rows);
    int empty = 0;

    // The first row's look-up prepares the statement that reads a record's link.
    QElapsedTimer first;
    first.start();
    (void)model.data(model.index(0, 0), Qt::ToolTipRole);
    std::printf("tooltip text of the first row asked          %.4f ms\n", msSince(first));
    std::vector<double> toolTips;
    for (int row = step; row < model.rowCount(); row += step) {
        QElapsedTimer timer;
        timer.start();
        const QVariant tip = model.data(model.index(row, 0), Qt::ToolTipRole);
        toolTips.push_back(msSince(timer));
        empty += tip.toString().isEmpty();
    }
    printTimes("tooltip text asked of the model, per row", toolTips);

    std::vector<double> shown;
    list.scrollToTop();
    for (int n = 0; n < 200; ++n) {
        const int row = n % 20;
        const QRect rect = list.visualRect(model.index(row, 0));
        QHelpEvent help(QEvent::ToolTip, rect.center(),
                        list.viewport()->mapToGlobal(rect.center()));
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(list.viewport(), &help);
        shown.push_back(msSince(timer));
        empty += !QToolTip::isVisible();
    }
    QToolTip::hideText();
    printTimes("tooltip shown for the row under the pointer", shown);

    // The Down key over the same rows with the first sentences, and without them
    // (no note source), as the list's own cost beside theirs.
    const auto downKeys = [&] {
        std::vector<double> times;
        list.setFocus();
        list.setCurrentIndex(model.index(0, 0));
        for (int n = 0; n < rows && n + 1 < model.rowCount(); ++n) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(&list, Qt::Key_Down);
            times.push_back(msSince(timer));
        }
        return times;
    };
    printTimes("Down key with the status line, per row", downKeys());
    window.mainWindow.setKeywordNote({});
    printTimes("Down key with no first sentences, per row", downKeys());

    // An article's lead ends the reading; a page with none is read to its end.
    const QString page = articlePage();
    QString noArticle = page;
    noArticle.replace(QStringLiteral("<p>"), QStringLiteral("<li>"));
    const double deriveMs = medianMs(20, [&] { (void)firstSentenceOfPage(page); });
    const double noneMs = medianMs(20, [&] { (void)firstSentenceOfPage(noArticle); });
    std::printf("first sentence of a %lld KB article page     %.3f ms (median)\n",
                static_cast<long long>(page.size() / 1000), deriveMs);
    std::printf("the same page without an article, read whole %.3f ms (median)\n", noneMs);
    if (empty) {
        std::fprintf(stderr, "%d rows showed no first sentence\n", empty);
        return 1;
    }
    return 0;
}
