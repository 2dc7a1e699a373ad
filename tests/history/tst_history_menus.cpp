/*
 * Checks that the History and Favorites menus built by HistoryMenus follow a HistoryAndFavorites
 * instance as it changes, with no call on the menus except where the keep-history callback flips.
 * Each test makes its own window, lists and menus. Items are found by object name and counted only
 * when visible, so hidden actions left in a menu do not count. Triggering an item must emit
 * keywordChosen with the full keyword, however its caption was shortened. The last two tests show
 * a real window to check that the menus are laid out before they open and take no activation from
 * another window.
 */
#include "core/history/HistoryAndFavorites.h"
#include "core/history/HistoryRules.h"
#include "core/history/MenuCaption.h"
#include "features/history/HistoryMenus.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace lexivane;

namespace {

// Returns the texts of the visible actions that carry this object name, in menu order. Because
// hidden actions are skipped, an emptied list gives an empty result even if its actions stay in
// the menu.
QStringList captions(const QMenu& menu, const QString& itemName)
{
    QStringList texts;
    for (const QAction* a : menu.actions()) {
        if (a->objectName() == itemName && a->isVisible())
            texts.append(a->text());
    }
    return texts;
}

// Returns an action child of the menu with this object name, or null if there is none; callers
// dereference the result at once, so the item must exist.
QAction* named(const QMenu& menu, const char* name)
{
    return menu.findChild<QAction*>(QString::fromLatin1(name));
}

// Counts the resize events a widget is sent.
class ResizeCount : public QObject
{
public:
    // Number of Resize events seen since the filter was installed.
    int count = 0;

protected:
    // The bool comparison adds 1 for a Resize event and 0 otherwise; returning false passes every
    // event on to the menu unchanged.
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Resize;
        return false;
    }
};

} // namespace

class HistoryMenusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void historyListFollowsAtOnce();
    void historyOff();
    void favoritesInOrderAndToggleCaption();
    void chosenItemsNameTheWholeKeyword();
    void listsFollowEachChange_data();
    void listsFollowEachChange();
    void preparedMenuOpensAsItIs_data();
    void preparedMenuOpensAsItIs();
    void preparingTakesNoActivation();
};

// Records show in the menu as soon as record() returns, newest first and capped at 15. Recording
// Tarot, Rune, Aura gives Aura, Rune, Tarot; recording k0 to k19 afterwards leaves k19 on top and
// exactly 15 items.
void HistoryMenusTest::historyListFollowsAtOnce()
{
    QMainWindow window;
    HistoryAndFavorites lists;
    // The callback says whether history is kept; here it always says yes.
    HistoryMenus menus(
        lists, [] { return true; }, &window);
    QMenu& menu = *menus.historyMenu();
    QVERIFY(captions(menu, u"historyItemAction"_qs).isEmpty());
    for (const char* k : {"Tarot", "Rune", "Aura"})
        lists.record(QString::fromLatin1(k), {}, true);
    QCOMPARE(captions(menu, u"historyItemAction"_qs),
             (QStringList{(u"Aura"_qs), (u"Rune"_qs), (u"Tarot"_qs)}));
    for (int i = 0; i < 20; ++i)
        lists.record(u"k"_qs + QString::number(i), {}, true);
    const QStringList fifteen = captions(menu, u"historyItemAction"_qs);
    QCOMPARE(fifteen.size(), 15);
    QCOMPARE(fifteen.first(), (u"k19"_qs));
    // The list stands between the navigation and Show All History.
    const QList<QAction*> actions = menu.actions();
    QCOMPARE(actions.first()->text(), u"&Back"_qs);
    QCOMPARE(actions.first()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    QCOMPARE(actions[1]->text(), u"&Forward"_qs);
    QCOMPARE(actions.last()->text(), u"Show &All History"_qs);
    QCOMPARE(actions.last()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(!actions.first()->isEnabled());
    // The arguments set Back's and Forward's enabled states, in that order.
    menus.setNavigation(true, false);
    QVERIFY(actions.first()->isEnabled());
    QVERIFY(!actions[1]->isEnabled());
    // Clearing the lists empties the menu's items with no call on the menus.
    lists.clearHistory();
    QVERIFY(captions(menu, u"historyItemAction"_qs).isEmpty());
}

// When the callback says history is not kept, the items are hidden and a disabled notice shows
// instead. The test calls refreshHistory() after each flip of keep, because changing the captured
// flag emits nothing from the lists.
void HistoryMenusTest::historyOff()
{
    QMainWindow window;
    HistoryAndFavorites lists;
    bool keep = true;
    HistoryMenus menus(
        lists, [&] { return keep; }, &window);
    lists.record(u"Tarot"_qs, {}, true);
    QAction* off = named(*menus.historyMenu(), "historyOffAction");
    // While history is kept, the notice stays hidden.
    QVERIFY(!off->isVisible());
    keep = false;
    menus.refreshHistory();
    QVERIFY(off->isVisible());
    QVERIFY(!off->isEnabled());
    QCOMPARE(off->text(), u"History is off"_qs);
    QVERIFY(captions(*menus.historyMenu(), u"historyItemAction"_qs).isEmpty());
    // Turning keeping back on shows the earlier record again, so turning it off hid the items
    // without deleting the record.
    keep = true;
    menus.refreshHistory();
    QCOMPARE(captions(*menus.historyMenu(), u"historyItemAction"_qs), QStringList{(u"Tarot"_qs)});
}

// Favorites are listed in alphabetical order that ignores case, whatever order they were toggled
// in: zodiac, Aura, rune becomes Aura, rune, zodiac. The toggle action's enabled state follows the
// first argument of setFavoriteToggle, and its caption follows the second, which says whether the
// shown entry is already a favorite.
void HistoryMenusTest::favoritesInOrderAndToggleCaption()
{
    QMainWindow window;
    HistoryAndFavorites lists;
    HistoryMenus menus(
        lists, [] { return true; }, &window);
    QMenu& menu = *menus.favoritesMenu();
    for (const char* k : {"zodiac", "Aura", "rune"})
        lists.toggleFavorite(QString::fromLatin1(k), {});
    QCOMPARE(captions(menu, u"favoriteItemAction"_qs),
             (QStringList{(u"Aura"_qs), (u"rune"_qs), (u"zodiac"_qs)}));
    QAction* toggle = named(menu, "toggleFavoriteAction");
    QCOMPARE(toggle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    menus.setFavoriteToggle(true, true);
    QCOMPARE(toggle->text(), u"&Remove from Favorites"_qs);
    menus.setFavoriteToggle(true, false);
    QCOMPARE(toggle->text(), u"&Add to Favorites"_qs);
    QVERIFY(toggle->isEnabled());
    menus.setFavoriteToggle(false, false);
    QVERIFY(!toggle->isEnabled());
    // The last three actions are the fixed commands after the list; mid starts at size minus 3 and
    // runs to the end.
    QStringList tail;
    for (const QAction* a : menu.actions().mid(menu.actions().size() - 3))
        tail.append(a->text());
    QCOMPARE(tail,
             (QStringList{"Show All &Favorites", "&Export Favorites...", "&Import Favorites..."}));
}

void HistoryMenusTest::chosenItemsNameTheWholeKeyword()
{
    QMainWindow window;
    HistoryAndFavorites lists;
    HistoryMenus menus(
        lists, [] { return true; }, &window);
    // 5000 ampersands, a tag, a right-to-left override and 5000 letters make a 10,004-character
    // keyword. Its caption must be shortened and escaped, while keywordChosen still carries the
    // keyword whole.
    const QString hostile = QString(5000, u'&') + u"<b>\u202e" + QString(5000, u'x');
    lists.record(hostile, {}, true);
    lists.toggleFavorite(hostile, {});
    QSignalSpy chosen(&menus, &HistoryMenus::keywordChosen);
    for (QMenu* menu : {menus.historyMenu(), menus.favoritesMenu()}) {
        QAction* item =
            named(*menu, menu == menus.historyMenu() ? "historyItemAction" : "favoriteItemAction");
        // Shown: at most 60 characters between the isolating marks.
        QVERIFY(QString(item->text()).replace(u"&&"_qs, u"&"_qs).size() <= 62);
        // The spy is read without waiting, so each trigger must emit keywordChosen before the loop
        // goes on.
        item->trigger();
    }
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen[0][0].toString(), hostile);
    QCOMPARE(chosen[1][0].toString(), hostile);
}

// Each row is a sequence of steps applied to one menu.
void HistoryMenusTest::listsFollowEachChange_data()
{
    // Steps: "+k" records k (History) or toggles it (Favorites), "-k" removes the
    // favorite k, "*a|b" imports favorites, "0" clears the history. After each step
    // the menu lists what the lists hold, in order, between its separators.
    QTest::addColumn<bool>("favorites");
    QTest::addColumn<QStringList>("steps");
    const QStringList start{"+Aura", "+rune", "+zodiac", "+Moon"};
    QTest::newRow("favorite added first, between, last")
        << true << start + QStringList{"+Aardvark", "+Pentagram", "+Zygon"};
    QTest::newRow("favorite removed first, between, last")
        << true << start + QStringList{"-Aura", "-rune", "-zodiac", "-Moon"};
    QTest::newRow("toggled off and on again") << true << start + QStringList{"+rune", "+rune"};
    QTest::newRow("differing only in case")
        << true << start + QStringList{"+aura", "+AURA", "-Aura"};
    QTest::newRow("renamed: one removed, its new name added")
        << true << start + QStringList{"-Moon", "+Sun", "-Aura", "+Zenith"};
    QTest::newRow("imported in several places at once")
        << true << start + QStringList{"*Aaron|Nadir|Zulu", "*Omen|Rune Stone"};
    // Tarot recorded again moves to the top. The 14 new keywords make 16 records, so the menu's 15
    // items leave out Rune until it is recorded again. The clear step empties the list, and then
    // Aura shows alone.
    QTest::newRow("recorded, again, pushed out, cleared")
        << false << QStringList{"+Tarot", "+Rune", "+Tarot", "+a1",   "+a2", "+a3",  "+a4",
                                "+a5",    "+a6",   "+a7",    "+a8",   "+a9", "+a10", "+a11",
                                "+a12",   "+a13",  "+a14",   "+Rune", "0",   "+Aura"};
}

// After every step, the visible items between the numbered separators must match the lists' own
// contents: favorites() in order, or mostRecent(history()). Each item is triggered in turn and
// must emit exactly one keywordChosen naming its keyword. A stale action left visible after a
// removal or a reorder therefore fails, and captions are compared with menuCaption of each
// expected keyword.
void HistoryMenusTest::listsFollowEachChange()
{
    QFETCH(bool, favorites);
    QFETCH(QStringList, steps);
    QMainWindow window;
    HistoryAndFavorites lists;
    HistoryMenus menus(
        lists, [] { return true; }, &window);
    QMenu& menu = favorites ? *menus.favoritesMenu() : *menus.historyMenu();
    const QString prefix = favorites ? u"favorites"_qs : u"history"_qs;
    QSignalSpy chosen(&menus, &HistoryMenus::keywordChosen);
    for (const QString& step : steps) {
        // mid(1) drops the step's sign; for the clear step the result is empty and unused.
        const QString keyword = step.mid(1);
        if (step.startsWith(u'+') && favorites)
            lists.toggleFavorite(keyword, {});
        else if (step.startsWith(u'+'))
            lists.record(keyword, {}, true);
        else if (step.startsWith(u'-'))
            lists.removeFavorite(keyword);
        else if (step.startsWith(u'*')) {
            // Every imported keyword is accepted as in the dictionary, so each name from the split
            // is added unless it is already a favorite.
            FavoritesList read;
            for (const QString& k : keyword.split(u'|'))
                read.append({k, {}, {}});
            lists.importFavorites(read, [](const QString&) { return true; });
        } else
            lists.clearHistory();

        QStringList expected;
        if (favorites) {
            for (const Favorite& f : lists.favorites())
                expected.append(f.keyword);
        } else {
            for (const HistoryRecord& r : mostRecent(lists.history()))
                expected.append(r.keyword);
        }
        // The items stand between the menu's two separators, and nothing else shown does.
        const QList<QAction*> actions = menu.actions();
        // Gives the position in actions of the separator named, for example,
        // favoritesMenuSeparator1.
        const auto at = [&](int n) {
            return actions.indexOf(
                named(menu, qPrintable(prefix + u"MenuSeparator" + QString::number(n))));
        };
        QStringList shown, chosenKeywords;
        // Emptying the spy first means each takeFirst reads only the emission of the item just
        // triggered.
        chosen.clear();
        // The slice runs from just after separator 1 to just before separator 2. With the
        // separators at 4 and 9, mid(5, 4) takes positions 5 to 8.
        for (QAction* item : actions.mid(at(1) + 1, at(2) - at(1) - 1)) {
            if (!item->isVisible())
                continue;
            shown.append(item->text());
            item->trigger();
            QCOMPARE(chosen.size(), 1);
            chosenKeywords.append(chosen.takeFirst()[0].toString());
        }
        QStringList captions;
        for (const QString& k : expected)
            captions.append(menuCaption(k));
        // On failure, the message names the step and what the menu showed.
        QVERIFY2(shown == captions, qPrintable(step + u": " + shown.join(u", ")));
        QCOMPARE(chosenKeywords, expected);
    }
}

// Three favorites fit in one column; 1000 are more than a screen holds, so the menu lays them out
// in several columns.
void HistoryMenusTest::preparedMenuOpensAsItIs_data()
{
    QTest::addColumn<int>("favorites");
    QTest::newRow("a few, in one column") << 3;
    QTest::newRow("more than a screen holds, in columns cut to the screen") << 1000;
}

// Once the events after a change are handled, the Favorites menu has the size its
// opening from the menu bar gives it: the opening neither resizes it nor lays its
// items out again.
void HistoryMenusTest::preparedMenuOpensAsItIs()
{
    // The favorites are imported before the menus exist, so the menu's first build must already
    // hold them all. The window is shown and exposed, and pending events are processed, before the
    // size is sampled as the prepared one.
    QFETCH(int, favorites);
    QMainWindow window;
    HistoryAndFavorites lists;
    FavoritesList read;
    for (int i = 0; i < favorites; ++i)
        read.append({u"Keyword number %1"_qs.arg(i), {}, {}});
    lists.importFavorites(read, [](const QString&) { return true; });
    HistoryMenus menus(
        lists, [] { return true; }, &window);
    QMenu& menu = *menus.favoritesMenu();
    window.menuBar()->addMenu(&menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Three rounds of event processing let work queued by the change run before the size is taken.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QSize prepared = menu.size();

    ResizeCount resizes;
    menu.installEventFilter(&resizes);
    // Making the menu bar's action active opens the menu as a user would; QTRY_VERIFY waits until
    // it is shown.
    window.menuBar()->setActiveAction(menu.menuAction());
    QTRY_VERIFY(menu.isVisible());
    // The same size and no Resize event mean that opening kept the layout prepared earlier.
    QCOMPARE(menu.size(), prepared);
    QCOMPARE(resizes.count, 0);
    // Every favorite listed, in order.
    QCOMPARE(captions(menu, u"favoriteItemAction"_qs).size(), favorites);
    // The last caption must be that of the last keyword imported (number 999 in the larger row),
    // so no favorite was dropped from the end.
    QCOMPARE(captions(menu, u"favoriteItemAction"_qs).constLast(),
             menuCaption(u"Keyword number %1"_qs.arg(favorites - 1)));
    // The popup is closed before the window goes out of scope.
    menu.hide();
}

// The menus are made ready while another window of the program is the active
// one: they take nothing from it.
void HistoryMenusTest::preparingTakesNoActivation()
{
    QMainWindow window;
    HistoryAndFavorites lists;
    HistoryMenus menus(
        lists, [] { return true; }, &window);
    window.menuBar()->addMenu(menus.historyMenu());
    window.menuBar()->addMenu(menus.favoritesMenu());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A tool window owned by the main window is activated; QTRY_COMPARE waits, since activation
    // arrives through events.
    QWidget other(&window, Qt::Tool);
    other.show();
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);

    // Both lists change while the tool window is active.
    lists.toggleFavorite(u"Aura"_qs, {});
    lists.record(u"Rune"_qs, {}, true);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The favorites menu got a native window during preparation, yet the tool window is still the
    // active one.
    QVERIFY(menus.favoritesMenu()->windowHandle());
    QCOMPARE(QApplication::activeWindow(), &other);
}

// QTEST_MAIN creates the QApplication that widget tests need; the .moc include supplies the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(HistoryMenusTest)
#include "tst_history_menus.moc"
