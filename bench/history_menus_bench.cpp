// The History and Favorites menus with 1,000 history records and 1,000 favorites:
// each menu opened from the menu bar (from the call to the menu on screen) and
// closed, and the cost of a recorded entry and of a toggled favorite to the
// interface thread, menus included. The lists live in memory here; history_bench
// times the file.
//   QT_QPA_PLATFORM=offscreen history_menus_bench [RUNS]
#include "BenchTiming.h"
#include "core/history/HistoryAndFavorites.h"
#include "features/history/HistoryMenus.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>

using namespace lexivane;
using lexivane::bench::medianMs;

namespace {

QString keyword(int i)
{
    return QStringLiteral("Keyword number %1 of the lists").arg(i);
}

// The events waiting now, and those they post at once.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// From the menu bar, as the user opens it: a menu popped up on its own is taken
// for a context menu, which Qt lays out anew at its first opening.
double openAndClose(QMenuBar& bar, QMenu& menu)
{
    QElapsedTimer timer;
    timer.start();
    bar.setActiveAction(menu.menuAction());
    while (!menu.isVisible())
        QApplication::processEvents();
    QApplication::processEvents();
    const double ms = lexivane::bench::msSince(timer);
    menu.hide();
    QApplication::processEvents();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 50;

    QMainWindow window;
    HistoryAndFavorites lists;
    FavoritesList favorites;
    for (int i = 0; i < 1000; ++i) {
        lists.record(keyword(i), QStringLiteral("http://h.example/%1").arg(i), true);
        favorites.append({keyword(i), QStringLiteral("http://h.example/%1").arg(i), {}});
    }
    lists.importFavorites(favorites, [](const QString&) { return true; });
    HistoryMenus menus(
        lists, [] { return true; }, &window);
    window.menuBar()->addMenu(menus.historyMenu());
    window.menuBar()->addMenu(menus.favoritesMenu());
    window.show();
    // A user's first click comes after the window's first events are handled.
    settle();

    std::vector<double> history, favoritesTimes;
    for (int i = 0; i < runs; ++i) {
        history.push_back(openAndClose(*window.menuBar(), *menus.historyMenu()));
        favoritesTimes.push_back(openAndClose(*window.menuBar(), *menus.favoritesMenu()));
    }
    std::printf("first opens: History %.2f ms, Favorites %.2f ms\n", history.front(),
                favoritesTimes.front());
    std::sort(history.begin(), history.end());
    std::sort(favoritesTimes.begin(), favoritesTimes.end());
    std::printf("History menu open (%lld records): median %.2f ms, worst %.2f ms\n",
                static_cast<long long>(lists.history().size()), history[history.size() / 2],
                history.back());
    std::printf("Favorites menu open (%lld favorites): median %.2f ms, worst %.2f ms\n",
                static_cast<long long>(lists.favorites().size()),
                favoritesTimes[favoritesTimes.size() / 2], favoritesTimes.back());

    int n = 0;
    const double record = medianMs(runs, [&] {
        lists.record(keyword(2000 + n++), QStringLiteral("http://h.example/new"), true);
    });
    std::printf("record an entry, History menu following: median %.3f ms\n", record);
    std::vector<double> toggles, idle;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        lists.toggleFavorite(keyword(5), QStringLiteral("http://h.example/5"));
        toggles.push_back(lexivane::bench::msSince(timer));
        // Apart: what the menus leave for the idle moment after.
        timer.restart();
        settle();
        idle.push_back(lexivane::bench::msSince(timer));
    }
    std::sort(toggles.begin(), toggles.end());
    const double toggle = toggles[toggles.size() / 2];
    std::sort(idle.begin(), idle.end());
    std::printf("toggle a favorite, Favorites menu following: median %.3f ms\n", toggle);
    std::printf("  then the events it leaves (the menu's layout made ready): median %.2f ms, "
                "worst %.2f ms\n",
                idle[idle.size() / 2], idle.back());
    const double favoritesAfter = openAndClose(*window.menuBar(), *menus.favoritesMenu());
    std::printf("Favorites menu open after the changes: %.2f ms\n", favoritesAfter);
    return 0;
}
