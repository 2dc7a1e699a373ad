// "Filter as You Type" over a large dictionary: from a key press in the search
// box to the painted keyword list, in Exact and WildCard, for a sequence of typed
// characters and backspaces. Two ways: each key waited for (its own latency), and
// the whole sequence typed at once (how long a key press holds the keyboard, and
// when the list shows the last text).
#include "BenchTiming.h"
#include "features/lookup/TypingFilter.h"
#include "support/MainWindowHarness.h"
#include "ui/browser/LocalPageServer.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace lexivane;
using namespace lexivane::testing;
using lexivane::bench::msSince;

namespace {

// Twenty key presses; "<" is a backspace. The box never goes blank, so every
// press is a scan (a blank box lists every keyword without one).
const QString kTyped = QStringLiteral("al<cheMy<<<ro<<zo<<t");

void press(QLineEdit* box, QChar c)
{
    if (c == u'<')
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, QString(c));
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.back()};
}

} // namespace

int main(int argc, char* argv[])
{
    // As the program does: the panes share OpenGL contexts, and the program's own
    // scheme is known before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    lexivane::registerLocalScheme();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: typing_filter_bench DICTIONARY.dll [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // A third argument prints every press of the first round.
    const bool detail = argc > 3;
    RecordingDesktop desktop;
    desktop.onMessage = [](const RecordingDesktop::Message& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    };
    AppContext context{.desktop = desktop};
    MainWindowHarness window(context, QString::fromLocal8Bit(argv[1]));
    window.settings.setChoice(Settings::Value::FilterAsYouType, true);
    auto* filter = new TypingFilter(window.mainWindow, window.dictionary, window.settings);
    const MainWindowControls& ui = window.ui;
    window.load();
    window.mainWindow.show();
    if (!QTest::qWaitForWindowExposed(&window.mainWindow))
        return 1;
    std::printf("keywords %lld, %lld key presses a sequence, %d rounds\n",
                static_cast<long long>(ui.keywordListModel->count()),
                static_cast<long long>(kTyped.size()), rounds);

    bool listed = false;
    double paintMs = 0;
    QObject::connect(filter, &TypingFilter::listed, [&] {
        listed = true;
        QElapsedTimer paint;
        paint.start();
        ui.keywordList->viewport()->repaint();
        paintMs = msSince(paint);
    });
    const auto waitIdle = [&] {
        while (!filter->isIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };

    for (QRadioButton* option : {ui.exactOption, ui.wildcardOption}) {
        option->setChecked(true);
        std::vector<double> perKey;
        std::vector<double> holds;
        std::vector<double> lastShown;
        qsizetype largest = 0;
        for (int round = 0; round < rounds; ++round) {
            // Each key waited for: press to painted list.
            ui.searchBox->clear();
            for (const QChar c : kTyped) {
                listed = false;
                QElapsedTimer t;
                t.start();
                press(ui.searchBox, c);
                waitIdle();
                perKey.push_back(msSince(t));
                if (detail && round == 0)
                    std::printf("  %-12s %8lld rows %6.1f ms, of which the list's layout and "
                                "paint %6.1f ms\n",
                                qPrintable(ui.searchBox->text()),
                                static_cast<long long>(ui.keywordListModel->count()), perKey.back(),
                                paintMs);
                if (!listed)
                    std::fprintf(stderr, "no list for %s\n", qPrintable(ui.searchBox->text()));
                largest = std::max(largest, ui.keywordListModel->count());
            }
            // The sequence at once: what each press costs the keyboard, and the
            // time until the list shows the last text.
            ui.searchBox->clear();
            QCoreApplication::processEvents();
            QElapsedTimer burst;
            burst.start();
            for (const QChar c : kTyped) {
                QElapsedTimer t;
                t.start();
                press(ui.searchBox, c);
                holds.push_back(msSince(t));
            }
            waitIdle();
            lastShown.push_back(msSince(burst));
        }
        const Figures key = figures(perKey);
        const Figures hold = figures(holds);
        const Figures last = figures(lastShown);
        std::printf(
            "%-8s press to painted list: median %.1f ms, worst %.1f ms (largest list %lld)\n",
            option == ui.exactOption ? "Exact" : "WildCard", key.median, key.worst,
            static_cast<long long>(largest));
        std::printf("         typed at once: a press holds the keys median %.2f ms, worst %.2f ms; "
                    "last text listed after %.1f ms (median of rounds)\n",
                    hold.median, hold.worst, last.median);
    }
    return 0;
}
