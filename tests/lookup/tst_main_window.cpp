/*
 * Checks the main window against dictionary files made by the fixtures. It covers loading and
 * listing the keys, the report of an unreadable file, reloading the list when the search box goes
 * blank and copying a clicked keyword. It also checks the resize rule, both as arithmetic on
 * mainLayout and on a shown window, and the fonts and bounds of the band labels. Most tests use
 * Window, which wires only the blank-box listing, then loads and shows the window before the test
 * body runs; the first test drives the harness by hand to look at the load alone.
 */
#include "core/platform/ProgramVersion.h"
#include "core/store/Database.h"
#include "features/lookup/KeywordListing.h"
#include "support/Controls.h"
#include "support/Fixtures.h"
#include "support/MainWindowHarness.h"
#include "ui/mainwindow/MainLayout.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/ClickableLabel.h"
#include "ui/widgets/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Bases are built in the order listed, so TestContext, and with it context, exists before
// MainWindowHarness receives it.
struct Window : TestContext, MainWindowHarness
{
    explicit Window(const QString& path, bool show = true)
        : TestContext(path), MainWindowHarness(context, path)
    {
        // The lookup command's decision for a blank box, without the other commands.
        listEveryKeywordForABlankBox(mainWindow, dictionary);
        load();
        if (show) {
            mainWindow.show();
            // Waiting for the window to be exposed lets geometry, mouse and focus checks work on a
            // laid-out window.
            QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        }
    }
};

// A case pair and a repeated Aura, so the listing tests can tell record order from sorted or
// merged keys.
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
    void resizeRule_data();
    void resizeRule();
    void resizeMovesTheListAndButtons();
    void controlsAsTheWindowOpens();
    void bandsHoldTheirTextsAtEveryWidth_data();
    void bandsHoldTheirTextsAtEveryWidth();
};

// Skips Window, so no blank-box listing is wired and nothing is shown; desktop.online is set
// before load, and the test expects to find it again as onlineAtStart.
void MainWindowTest::loadListsEveryKeyInRecordOrder()
{
    QTemporaryDir dir;
    TestContext c(makeDictionary(dir, kKeys));
    c.desktop.online = true;
    MainWindowHarness w(c.context, c.dictionaryPath);
    w.load();
    QCOMPARE(w.listed(), kKeys);
    QCOMPARE(w.onlineAtStart, true);
    QVERIFY(c.desktop.messages.isEmpty());
    // The column fills the list less 200 twips, about 13 pixels at 96 dpi, converted with the
    // window's vertical dpi.
    QCOMPARE(w.ui.keywordList->columnWidth(0),
             w.ui.keywordList->width() - twipsToPixels(200, w.mainWindow.logicalDpiY()));
    // One line of text a row, under a visible header.
    const int lineHeight = w.ui.keywordList->fontMetrics().height();
    QVERIFY(w.ui.keywordList->rowHeight(0) >= lineHeight);
    QVERIFY(w.ui.keywordList->rowHeight(0) < 2 * lineHeight);
    QVERIFY(w.ui.keywordList->horizontalHeader()->isVisibleTo(&w.mainWindow));
}

void MainWindowTest::loadOfAnEmptyDictionary()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, QStringList{}));
    QCOMPARE(w.ui.keywordListModel->count(), 0);
    QCOMPARE(w.onlineAtStart, false);
    // Even with no rows the header keeps its title and the column a positive width.
    QCOMPARE(w.ui.keywordListModel->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Keywords"));
    QVERIFY(w.ui.keywordList->columnWidth(0) > 0);
    QVERIFY(w.desktop.messages.isEmpty());
}

void MainWindowTest::unreadableDictionaryIsReportedOnce()
{
    QTemporaryDir dir;
    // The path names a file that was never made, so loading fails and one message names the path.
    const QString path = dir.filePath("occult.dll");
    Window w(path);
    QCOMPARE(w.desktop.messages.size(), 1);
    QVERIFY(w.desktop.messages[0].text.contains(path));
    QVERIFY(w.desktop.messages[0].text.contains("does not exist"));
    QCOMPARE(w.ui.keywordListModel->count(), 0);
    // Later commands do not repeat it, and the file is not made.
    QTest::keyClicks(w.ui.searchBox, " ");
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
    w.ui.keywordListModel->setRows(w.dictionary.current(), {3});
    // A space alone reloads, so for a row that starts with one and must not reload, the space is
    // typed first, the result list is put back, and only the rest is typed under test.
    if (typed.startsWith(' ') && !reloaded) {
        QTest::keyClicks(w.ui.searchBox, " ");
        w.ui.keywordListModel->setRows(w.dictionary.current(), {3});
        typed = typed.mid(1);
    }
    QTest::keyClicks(w.ui.searchBox, typed);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(w.ui.searchBox, Qt::Key_Backspace);
    // Sigil is record 3, the result list set above; a reload brings back all five keys.
    QCOMPARE(w.listed(), reloaded ? kKeys : QStringList{"Sigil"});
}

void MainWindowTest::reloadSeesTheFileAsItIsNow()
{
    QTemporaryDir dir;
    const QString path = makeDictionary(dir, kKeys);
    Window w(path);
    {
        // The write goes through a second, read-write connection that closes at the end of the
        // block, before the box is blanked; seeing Wicca means the reload read the file again.
        auto db = Database::open(path, Database::Access::ReadWrite);
        QVERIFY(db->exec("INSERT INTO occult (Key, Link) VALUES ('Wicca', 'x')"));
    }
    QTest::keyClicks(w.ui.searchBox, "a");
    QTest::keyClick(w.ui.searchBox, Qt::Key_Backspace);
    QCOMPARE(w.listed(), kKeys + QStringList{"Wicca"});
}

void MainWindowTest::clickCopiesTheKeyword()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, QStringList{"Tarot", " Aura Reading ", "Sigil"}));
    // The letters leave the list as loaded, as only the blank-box listing is wired, so row 1 is
    // still " Aura Reading ".
    QTest::keyClicks(w.ui.searchBox, "si");
    const QRect second = w.ui.keywordList->visualRect(w.ui.keywordListModel->index(1));
    QTest::mouseClick(w.ui.keywordList->viewport(), Qt::LeftButton, {}, second.center());
    // The key is copied with its blanks, and the click leaves the list as it was.
    QCOMPARE(w.ui.searchBox->text(), QStringLiteral(" Aura Reading "));
    QCOMPARE(w.listed(), (QStringList{"Tarot", " Aura Reading ", "Sigil"}));
    QCOMPARE(w.mainWindow.selectedKeywordRow(), 1);
}

void MainWindowTest::clickInAnEmptyListChangesNothing()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, QStringList{}));
    QTest::keyClicks(w.ui.searchBox, "tarot");
    // A click at 10,10 in an empty list hits no row, so the box keeps its text.
    QTest::mouseClick(w.ui.keywordList->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(w.ui.searchBox->text(), QStringLiteral("tarot"));
}

void MainWindowTest::resizeRule_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("displayTop");
    QTest::addColumn<int>("donateLeft");
    // In every row the list height follows the window height one for one (10200 gives 5350, 11200
    // gives 6350), and the Display top is the list height plus 1920, the fourth input. Donate sits
    // 1290 in from the width: 15360 gives 14070, 12000 gives 10710. The low and minimised rows
    // expect 6225, the sixth input.
    QTest::newRow("design size") << 15360 << 10200 << 5350 << 7270 << 14070;
    QTest::newRow("1000 taller") << 15360 << 11200 << 6350 << 8270 << 14070;
    QTest::newRow("narrower") << 12000 << 10200 << 5350 << 7270 << 10710;
    QTest::newRow("too low keeps the list") << 15360 << 4850 << 6225 << 8145 << 14070;
    QTest::newRow("minimised") << 15360 << 0 << 6225 << 8145 << 14070;
}

void MainWindowTest::resizeRule()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, listHeight);
    QFETCH(int, displayTop);
    QFETCH(int, donateLeft);
    // Only width and height vary with the row; the other six inputs stay fixed.
    MainLayoutInput in{width, height, 0, 2925, 1920, 6225, 990, 990};
    const MainLayout out = mainLayout(in);
    QCOMPARE(out.keywordListHeight, listHeight);
    QCOMPARE(out.displayButtonTop, displayTop);
    // The Display height, the search box width and the list-and-buttons width do not change with
    // the window size in these rows.
    QCOMPARE(out.displayButtonHeight, 500);
    QCOMPARE(out.searchBoxWidth, 2850);
    QCOMPARE(out.listAndButtonsWidth, 2875);
    QCOMPARE(out.donateButtonLeft, donateLeft);
    QCOMPARE(out.exitButtonLeft, donateLeft);
}

void MainWindowTest::resizeMovesTheListAndButtons()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, kKeys));
    const double dpi = w.mainWindow.logicalDpiY();
    const int startColumn = w.ui.keywordList->columnWidth(0);
    const auto rightGap = [&](QWidget* button) {
        return w.mainWindow.frameGeometry().width() - button->x() - button->width();
    };

    // A known starting size; QTRY waits for the window system to apply each resize before the
    // geometry is read.
    w.mainWindow.resize(900, 640);
    QTRY_COMPARE(w.mainWindow.height(), 640);
    const int listHeight = w.ui.keywordList->height();
    const int displayTop = w.ui.displayButton->y();
    QCOMPARE(displayTop, w.ui.keywordList->y() + listHeight);

    // At 96 dpi a pixel is 15 twips, so 1005 twips is exactly 67 pixels.
    const int taller = twipsToPixels(1005, dpi); // a whole number of pixels
    w.mainWindow.resize(1000, 640 + taller);
    QTRY_COMPARE(w.mainWindow.height(), 640 + taller);
    // The list grows by the added height within one pixel of rounding; Donate and Exit keep a
    // 300-twip gap at the right, measured against the frame width, and the search box stays 25
    // twips narrower than the list.
    QVERIFY(qAbs(w.ui.keywordList->height() - listHeight - taller) <= 1);
    QCOMPARE(w.ui.displayButton->y(), w.ui.keywordList->y() + w.ui.keywordList->height());
    QVERIFY(qAbs(rightGap(w.ui.donateButton) - twipsToPixels(300, dpi)) <= 1);
    QVERIFY(qAbs(rightGap(w.ui.exitButton) - twipsToPixels(300, dpi)) <= 1);
    QCOMPARE(w.ui.searchBox->width() + twipsToPixels(25, dpi) - w.ui.keywordList->width(), 0);

    // Too low for the list: it keeps its height and the button stays below it.
    const int before = w.ui.keywordList->height();
    // A height of 4000 twips is like the too-low rows of resizeRule: the list keeps its height,
    // and its column keeps the width it had at start.
    w.mainWindow.resize(1000, twipsToPixels(4000, dpi));
    QTRY_COMPARE(w.mainWindow.height(), twipsToPixels(4000, dpi));
    QCOMPARE(w.ui.keywordList->height(), before);
    QCOMPARE(w.ui.displayButton->y(), w.ui.keywordList->y() + before);
    QCOMPARE(w.ui.keywordList->columnWidth(0), startColumn);
}

void MainWindowTest::controlsAsTheWindowOpens()
{
    QTemporaryDir dir;
    Window w(makeDictionary(dir, kKeys));
    QCOMPARE(w.mainWindow.windowTitle(), "Lexivane v" + kProgramVersion);
    QVERIFY(w.ui.exactOption->isChecked());
    QVERIFY(w.ui.searchBox->text().isEmpty());

    // Choosing a mode only moves the focus to the search box.
    w.mainWindow.activateWindow();
    // Focus starts on the Search button, so a move to the box can only come from choosing the
    // mode.
    w.ui.searchButton->setFocus();
    QTest::mouseClick(w.ui.wildcardOption, Qt::LeftButton);
    QVERIFY(w.ui.wildcardOption->isChecked());
    QTRY_VERIFY(w.ui.searchBox->hasFocus());
    // Choosing a mode runs no lookup: the list stays as loaded.
    QCOMPARE(w.listed(), kKeys);
}

void MainWindowTest::bandsHoldTheirTextsAtEveryWidth_data()
{
    QTest::addColumn<int>("width"); // 0: as the window opens
    QTest::newRow("as opened") << 0;
    QTest::newRow("narrower") << 760;
    QTest::newRow("narrowest") << 480;
}

void MainWindowTest::bandsHoldTheirTextsAtEveryWidth()
{
    QFETCH(int, width);
    QTemporaryDir dir;
    Window w(makeDictionary(dir, kKeys));
    if (width > 0) {
        w.mainWindow.resize(width, w.mainWindow.height());
        QTRY_COMPARE(w.mainWindow.width(), width);
    }

    // The toolbar's labels use every control's font, and the toolbar is tall enough
    // for them.
    const QRect toolbar = w.ui.browserToolbar->rect();
    // Each toolbar label must use 8.25 point; labels moved into the overflow menu at narrow widths
    // skip only the bounds check.
    for (const char* name : {"forumAdLink", "otherProgramAdLink", "adSpaceOffer1",
                             "adSpaceContact1", "adSpaceOffer3", "adSpaceContact3"}) {
        auto* label = controlNamed<QLabel>(w.mainWindow, name);
        QCOMPARE(label->font().pointSizeF(), 8.25);
        if (!label->isVisibleTo(&w.mainWindow))
            continue; // in the toolbar's overflow menu at this width
        const QRect at(label->mapTo(w.ui.browserToolbar, QPoint()), label->size());
        QVERIFY2(toolbar.contains(at), name);
        QVERIFY2(label->height() >= label->fontMetrics().height(), name);
    }

    // The offers stay inside the bottom band, clear of the Exit button, and show no
    // more text than fits them.
    const QRect band = w.ui.bottomBand->rect();
    for (QLabel* offer : {static_cast<QLabel*>(w.ui.fullBrandingOfferLink),
                          static_cast<QLabel*>(w.ui.coBrandingOfferLink)}) {
        QVERIFY(band.contains(offer->geometry()));
        QVERIFY(!offer->geometry().intersects(w.ui.exitButton->geometry()));
        // Word wrap within the label's width and an all but unbounded height gives the height the
        // text needs, which must not exceed the label's.
        const QRect needed = offer->fontMetrics().boundingRect(QRect(0, 0, offer->width(), 10000),
                                                               Qt::TextWordWrap, offer->text());
        QVERIFY2(needed.height() <= offer->height(), qPrintable(offer->text()));
        QVERIFY(!offer->text().isEmpty());
    }
    // The two offers sit side by side without overlapping.
    QVERIFY(w.ui.fullBrandingOfferLink->geometry().right() <
            w.ui.coBrandingOfferLink->geometry().left());
}

// Widgets are shown, so the runner needs a full GUI application.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
