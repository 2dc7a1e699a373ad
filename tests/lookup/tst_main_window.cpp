#include "lookup/MainWindow.h"
#include "platform/Twips.h"
#include "store/Database.h"
#include "support/Fixtures.h"
#include "support/ListedKeywords.h"
#include "support/RecordingDesktop.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

QStringList listed(const MainWindow& mainWindow)
{
    return listedKeywords(*mainWindow.keywordListModel);
}

struct Window
{
    explicit Window(const QString& path, bool show = true)
        : context{.desktop = desktop, .dictionaryPath = path}, mainWindow(context)
    {
        mainWindow.load();
        if (show) {
            mainWindow.show();
            QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        }
    }
    RecordingDesktop desktop;
    AppContext context;
    MainWindow mainWindow;
};

const QStringList kKeys{"Tarot", "Aura", "tarot", "Sigil", "Aura"};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadListsEveryKeyInRecordOrder();
    void loadOfAnEmptyDictionary();
    void unreadableDictionaryIsReportedOnce();
    void blankSearchBoxReloadsTheList_data();
    void blankSearchBoxReloadsTheList();
    void reloadSeesTheFileAsItIsNow();
    void clickCopiesTheKeyword();
    void clickInAnEmptyListChangesNothing();
    void resizeMovesTheListAndButtons();
    void controlsAndMenus();
};

void MainWindowTest::loadListsEveryKeyInRecordOrder()
{
    QTemporaryDir dir;
    RecordingDesktop desktop;
    desktop.online = true;
    AppContext context{.desktop = desktop, .dictionaryPath = makeDictionary(dir, kKeys)};
    MainWindow mainWindow(context);
    mainWindow.load();
    QCOMPARE(listed(mainWindow), kKeys);
    QCOMPARE(context.onlineAtStart, true);
    QVERIFY(desktop.messages.isEmpty());
    QCOMPARE(mainWindow.keywordList->columnWidth(0),
             mainWindow.keywordList->width() - twipsToPixels(200, mainWindow.logicalDpiY()));
}

void MainWindowTest::loadOfAnEmptyDictionary()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, QStringList{}));
    QCOMPARE(w.mainWindow.keywordListModel->count(), 0);
    QCOMPARE(w.context.onlineAtStart, false);
    QCOMPARE(w.mainWindow.keywordListModel->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Keywords"));
    QVERIFY(w.mainWindow.keywordList->columnWidth(0) > 0);
    QVERIFY(w.desktop.messages.isEmpty());
}

void MainWindowTest::unreadableDictionaryIsReportedOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("occult.dll");
    Window w(path);
    QCOMPARE(w.desktop.messages.size(), 1);
    QVERIFY(w.desktop.messages[0].text.contains(path));
    QVERIFY(w.desktop.messages[0].text.contains("does not exist"));
    QCOMPARE(w.mainWindow.keywordListModel->count(), 0);
    // Later commands do not repeat it, and the file is not made.
    QTest::keyClicks(w.mainWindow.searchBox, " ");
    QCOMPARE(w.desktop.messages.size(), 1);
    QVERIFY(!QFile::exists(path));
}

void MainWindowTest::blankSearchBoxReloadsTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("letters leave the list") << "ta" << 0 << false;
    QTest::newRow("deleting the last letter reloads") << "t" << 1 << true;
    QTest::newRow("a space alone reloads") << " " << 0 << true;
    QTest::newRow("space then letter leaves the list") << " x" << 0 << false;
}

void MainWindowTest::blankSearchBoxReloadsTheList()
{
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(bool, reloaded);
    QTemporaryDir dir;
    Window w(makeDictionary(dir, kKeys));
    // A result list of an earlier search.
    w.mainWindow.keywordListModel->setRows(w.mainWindow.dictionary().current(), {3});
    if (typed.startsWith(' ') && !reloaded) {
        QTest::keyClicks(w.mainWindow.searchBox, " ");
        w.mainWindow.keywordListModel->setRows(w.mainWindow.dictionary().current(), {3});
        typed = typed.mid(1);
    }
    QTest::keyClicks(w.mainWindow.searchBox, typed);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(w.mainWindow.searchBox, Qt::Key_Backspace);
    QCOMPARE(listed(w.mainWindow), reloaded ? kKeys : QStringList{"Sigil"});
}

void MainWindowTest::reloadSeesTheFileAsItIsNow()
{
    QTemporaryDir dir;
    const QString path = makeDictionary(dir, kKeys);
    Window w(path);
    {
        auto db = Database::open(path, Database::Access::ReadWrite);
        QVERIFY(db->exec("INSERT INTO occult (Key, Link) VALUES ('Wicca', 'x')"));
    }
    QTest::keyClicks(w.mainWindow.searchBox, "a");
    QTest::keyClick(w.mainWindow.searchBox, Qt::Key_Backspace);
    QCOMPARE(listed(w.mainWindow), kKeys + QStringList{"Wicca"});
}

void MainWindowTest::clickCopiesTheKeyword()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, QStringList{"Tarot", " Aura Reading ", "Sigil"}));
    QTest::keyClicks(w.mainWindow.searchBox, "si");
    const QRect second =
        w.mainWindow.keywordList->visualRect(w.mainWindow.keywordListModel->index(1));
    QTest::mouseClick(w.mainWindow.keywordList->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(w.mainWindow.searchBox->text(), QStringLiteral(" Aura Reading "));
    QCOMPARE(listed(w.mainWindow), (QStringList{"Tarot", " Aura Reading ", "Sigil"}));
    QCOMPARE(w.mainWindow.selectedKeywordRow(), 1);
}

void MainWindowTest::clickInAnEmptyListChangesNothing()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, QStringList{}));
    QTest::keyClicks(w.mainWindow.searchBox, "tarot");
    QTest::mouseClick(w.mainWindow.keywordList->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(w.mainWindow.searchBox->text(), QStringLiteral("tarot"));
}

void MainWindowTest::resizeMovesTheListAndButtons()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, kKeys));
    const double dpi = w.mainWindow.logicalDpiY();
    const int startColumn = w.mainWindow.keywordList->columnWidth(0);
    const auto rightGap = [&](QWidget* button) {
        return w.mainWindow.frameGeometry().width() - button->x() - button->width();
    };

    w.mainWindow.resize(900, 640);
    QTRY_COMPARE(w.mainWindow.height(), 640);
    const int listHeight = w.mainWindow.keywordList->height();
    const int displayTop = w.mainWindow.displayButton->y();
    QCOMPARE(displayTop, w.mainWindow.keywordList->y() + listHeight);

    const int taller = twipsToPixels(1005, dpi); // a whole number of pixels
    w.mainWindow.resize(1000, 640 + taller);
    QTRY_COMPARE(w.mainWindow.height(), 640 + taller);
    QVERIFY(qAbs(w.mainWindow.keywordList->height() - listHeight - taller) <= 1);
    QCOMPARE(w.mainWindow.displayButton->y(),
             w.mainWindow.keywordList->y() + w.mainWindow.keywordList->height());
    QVERIFY(qAbs(rightGap(w.mainWindow.donateButton) - twipsToPixels(300, dpi)) <= 1);
    QVERIFY(qAbs(rightGap(w.mainWindow.exitButton) - twipsToPixels(300, dpi)) <= 1);
    QCOMPARE(w.mainWindow.searchBox->width() + twipsToPixels(25, dpi) -
                 w.mainWindow.keywordList->width(),
             0);

    // Too low for the list: it keeps its height and the button stays below it.
    const int before = w.mainWindow.keywordList->height();
    w.mainWindow.resize(1000, twipsToPixels(4000, dpi));
    QTRY_COMPARE(w.mainWindow.height(), twipsToPixels(4000, dpi));
    QCOMPARE(w.mainWindow.keywordList->height(), before);
    QCOMPARE(w.mainWindow.displayButton->y(), w.mainWindow.keywordList->y() + before);
    QCOMPARE(w.mainWindow.keywordList->columnWidth(0), startColumn);
}

void MainWindowTest::controlsAndMenus()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, kKeys));
    QCOMPARE(w.mainWindow.windowTitle(), QStringLiteral("Lexivane v1.75"));
    QVERIFY(w.mainWindow.exactOption->isChecked());
    QVERIFY(w.mainWindow.searchBox->text().isEmpty());

    QMenu* help = w.mainWindow.findChild<QMenu*>("helpMenu");
    QVERIFY(help);
    QStringList captions;
    for (QAction* a : help->actions())
        captions.append(a->isSeparator() ? "-" : a->text());
    QCOMPARE(captions, (QStringList{"&Online Help", "&Visit Us Online", "-",
                                    "Check for Software &Update", "-", "&About Software"}));
    QMenu* file = w.mainWindow.findChild<QMenu*>("fileMenu");
    captions.clear();
    for (QAction* a : file->actions())
        captions.append(a->isSeparator() ? "-" : a->text());
    QCOMPARE(captions, (QStringList{"&Update", "-", "E&xit"}));

    // Choosing a mode only moves the focus to the search box.
    w.mainWindow.activateWindow();
    w.mainWindow.searchButton->setFocus();
    QTest::mouseClick(w.mainWindow.wildcardOption, Qt::LeftButton);
    QVERIFY(w.mainWindow.wildcardOption->isChecked());
    QTRY_VERIFY(w.mainWindow.searchBox->hasFocus());
    QCOMPARE(listed(w.mainWindow), kKeys);
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
