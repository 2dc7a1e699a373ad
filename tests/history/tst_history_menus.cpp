#include "core/history/HistoryAndFavorites.h"
#include "features/history/HistoryMenus.h"

#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace lexivane;

namespace {

QStringList captions(const QMenu& menu, const QString& itemName)
{
    QStringList texts;
    for (const QAction* a : menu.actions()) {
        if (a->objectName() == itemName && a->isVisible())
            texts.append(a->text());
    }
    return texts;
}

QAction* named(const QMenu& menu, const char* name)
{
    return menu.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class HistoryMenusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void historyListFollowsAtOnce();
    void historyOff();
    void favoritesInOrderAndToggleCaption();
    void chosenItemsNameTheWholeKeyword();
};

void HistoryMenusTest::historyListFollowsAtOnce()
{
    QMainWindow window;
    HistoryAndFavorites lists;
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
    menus.setNavigation(true, false);
    QVERIFY(actions.first()->isEnabled());
    QVERIFY(!actions[1]->isEnabled());
    lists.clearHistory();
    QVERIFY(captions(menu, u"historyItemAction"_qs).isEmpty());
}

void HistoryMenusTest::historyOff()
{
    QMainWindow window;
    HistoryAndFavorites lists;
    bool keep = true;
    HistoryMenus menus(
        lists, [&] { return keep; }, &window);
    lists.record(u"Tarot"_qs, {}, true);
    QAction* off = named(*menus.historyMenu(), "historyOffAction");
    QVERIFY(!off->isVisible());
    keep = false;
    menus.refreshHistory();
    QVERIFY(off->isVisible());
    QVERIFY(!off->isEnabled());
    QCOMPARE(off->text(), u"History is off"_qs);
    QVERIFY(captions(*menus.historyMenu(), u"historyItemAction"_qs).isEmpty());
    keep = true;
    menus.refreshHistory();
    QCOMPARE(captions(*menus.historyMenu(), u"historyItemAction"_qs), QStringList{(u"Tarot"_qs)});
}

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
    const QString hostile = QString(5000, u'&') + u"<b>\u202e" + QString(5000, u'x');
    lists.record(hostile, {}, true);
    lists.toggleFavorite(hostile, {});
    QSignalSpy chosen(&menus, &HistoryMenus::keywordChosen);
    for (QMenu* menu : {menus.historyMenu(), menus.favoritesMenu()}) {
        QAction* item =
            named(*menu, menu == menus.historyMenu() ? "historyItemAction" : "favoriteItemAction");
        // Shown: at most 60 characters between the isolating marks.
        QVERIFY(QString(item->text()).replace(u"&&"_qs, u"&"_qs).size() <= 62);
        item->trigger();
    }
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen[0][0].toString(), hostile);
    QCOMPARE(chosen[1][0].toString(), hostile);
}

QTEST_MAIN(HistoryMenusTest)
#include "tst_history_menus.moc"
