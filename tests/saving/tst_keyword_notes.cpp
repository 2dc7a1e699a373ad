#include "browser/WebEngineTestMain.h"
#include "core/offline/PageText.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedIndex.h"
#include "core/offline/SavedPages.h"
#include "core/platform/SerialWorker.h"
#include "features/saving/SavedEntriesCommand.h"
#include "support/Controls.h"
#include "support/EventWait.h"
#include "support/Fixtures.h"
#include "support/MainWindowHarness.h"
#include "support/SavedPageFiles.h"
#include "ui/widgets/StatusLine.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

constexpr int kWaitMs = 10'000;

const QString kAlchemy = u"http://entries.example/alchemy"_qs;
const QString kTarot = u"http://entries.example/tarot"_qs;
const QString kRunes = u"http://entries.example/runes"_qs;

const QString kAlchemySentence =
    u"Alchemy is an ancient branch of natural philosophy, a protoscientific tradition."_qs;
// A page's words that look like markup stay words.
const QString kTarotSentence =
    u"Tarot is a pack of cards <b>used</b> from the mid-15th century & later."_qs;

QByteArray pageOf(const QString& firstParagraph)
{
    return "<html><body><nav><p>Main page, contents, current events and a random article.</p>"
           "</nav><p>" +
           firstParagraph.toHtmlEscaped().toUtf8() + " More follows here.</p></body></html>";
}

// The main window over a dictionary of three keywords (Tarot and Taroc share a
// page) with the saved-entry commands; Alchemy is saved already.
struct Program : TestContext
{
    Program()
    {
        {
            auto index = SavedIndexWriter::open(folder);
            QVERIFY(index);
            const QByteArray file = mhtmlOfHtml(kAlchemy, u"Alchemy"_qs, pageOf(kAlchemySentence));
            QVERIFY(writeFileAtomically(index->filePathFor(kAlchemy), file));
            const auto text = readMhtml(file);
            QVERIFY(text);
            QVERIFY(index->add({kAlchemy,
                                {u"Alchemy"_qs},
                                text->title,
                                QDateTime::currentDateTimeUtc(),
                                file.size(),
                                text->text,
                                text->firstSentence}));
        }
        saved.emplace(folder, worker);
        QSignalSpy loaded(&*saved, &SavedPages::firstSentencesChanged);
        window.emplace(context, makeDictionary(dir, {{u"Alchemy"_qs, kAlchemy, u"x"_qs},
                                                     {u"Runes"_qs, kRunes, u"x"_qs},
                                                     {u"Taroc"_qs, kTarot, u"x"_qs},
                                                     {u"Tarot"_qs, kTarot, u"x"_qs}}));
        window->browsers.setSavedPages(*saved);
        new SavedEntriesCommand(window->mainWindow, window->browsers, *saved, window->dictionary,
                                desktop);
        window->load();
        window->mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window->mainWindow));
        QVERIFY(waitUntil([&] { return !loaded.isEmpty(); }, kWaitMs));
    }

    QTableView& list() { return *window->ui.keywordList; }
    int rowOf(const QString& keyword) { return int(window->listed().indexOf(keyword)); }
    QVariant toolTipOf(const QString& keyword)
    {
        return list().model()->data(list().model()->index(rowOf(keyword), 0), Qt::ToolTipRole);
    }
    void select(const QString& keyword)
    {
        list().setFocus();
        list().setCurrentIndex(list().model()->index(rowOf(keyword), 0));
    }
    QLabel& statusLine() { return *controlNamed<QLabel>(window->mainWindow, "statusLine"); }
    // Saves the page as the address's copy, as a finished save does.
    void store(const QString& address, const QString& firstParagraph)
    {
        QSignalSpy stored(&*saved, &SavedPages::stored);
        const QString temporary = saved->temporaryPathFor(address);
        QVERIFY(writeFileAtomically(temporary,
                                    mhtmlOfHtml(address, u"Page"_qs, pageOf(firstParagraph))));
        saved->storeSavedFile(temporary, address, {});
        QVERIFY(waitUntil([&] { return !stored.isEmpty(); }, kWaitMs));
    }

    QTemporaryDir dir;
    QString folder = dir.filePath(u"saved"_qs);
    // Outlives the saved pages, whose last jobs it runs.
    SerialWorker worker;
    std::optional<SavedPages> saved;
    std::optional<MainWindowHarness> window;
};

QString asToolTip(const QString& sentence)
{
    return u"<p>" + sentence.toHtmlEscaped() + u"</p>";
}

} // namespace

class KeywordNotesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savedEntryShowsItsFirstSentenceAsTooltip();
    void selectedKeywordShowsItInTheStatusLine();
};

void KeywordNotesTest::savedEntryShowsItsFirstSentenceAsTooltip()
{
    Program p;
    QCOMPARE(p.toolTipOf(u"Alchemy"_qs).toString(), asToolTip(kAlchemySentence));
    QVERIFY(!p.toolTipOf(u"Runes"_qs).isValid());
    QVERIFY(!p.toolTipOf(u"Tarot"_qs).isValid());

    // The pointer over the row shows it, as the view asks for it.
    const QRect row = p.list().visualRect(p.list().model()->index(p.rowOf(u"Alchemy"_qs), 0));
    QHelpEvent help(QEvent::ToolTip, row.center(), p.list().viewport()->mapToGlobal(row.center()));
    QCoreApplication::sendEvent(p.list().viewport(), &help);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), asToolTip(kAlchemySentence));
    QToolTip::hideText();

    // A page saved now gives both keywords of its address theirs; its markup
    // stays text.
    p.store(kTarot, kTarotSentence);
    QCOMPARE(p.toolTipOf(u"Tarot"_qs).toString(), asToolTip(kTarotSentence));
    QCOMPARE(p.toolTipOf(u"Taroc"_qs).toString(), asToolTip(kTarotSentence));
    QVERIFY(asToolTip(kTarotSentence).contains(u"&lt;b&gt;used&lt;/b&gt;"_qs));
}

void KeywordNotesTest::selectedKeywordShowsItInTheStatusLine()
{
    Program p;
    QLabel& status = p.statusLine();
    p.select(u"Alchemy"_qs);
    QVERIFY(status.isVisible());
    QCOMPARE(status.text(), kAlchemySentence);
    QCOMPARE(status.textFormat(), Qt::PlainText);

    // A keyword with no saved entry takes it away; moving back shows it again.
    QTest::keyClick(&p.list(), Qt::Key_Down);
    QCOMPARE(p.window->mainWindow.selectedKeyword()->keyword, u"Runes"_qs);
    QVERIFY(!status.isVisible());
    QTest::keyClick(&p.list(), Qt::Key_Up);
    QVERIFY(status.isVisible());
    QCOMPARE(status.text(), kAlchemySentence);

    // A message shows over it for its few seconds, and the entry saved meanwhile
    // does not cut them short; then the sentence is back.
    const QString message = u"\u201CAlchemy\u201D added to Favorites"_qs;
    p.window->mainWindow.showStatusMessage(message);
    const QString resaved =
        u"Alchemy is the medieval forerunner of chemistry, concerned with transmuting metals."_qs;
    p.store(kAlchemy, resaved);
    QCOMPARE(status.text(), message);
    QVERIFY(waitUntil([&] { return status.text() == resaved; },
                      2 * int(StatusLine::kShownFor.count())));
    QVERIFY(status.isVisible());

    // The selected keyword's entry saved meanwhile shows its sentence at once.
    p.select(u"Tarot"_qs);
    QVERIFY(!status.isVisible());
    p.store(kTarot, kTarotSentence);
    QVERIFY(status.isVisible());
    QCOMPARE(status.text(), kTarotSentence);

    // A sentence wider than the area is cut to its width.
    const QString wide = u"Runes are the letters of a set of related alphabets "_qs +
                         QString(u"and more "_qs).repeated(20) + u"known as runic alphabets.";
    p.store(kRunes, wide);
    p.select(u"Runes"_qs);
    QVERIFY(status.isVisible());
    QVERIFY(status.text().startsWith(u"Runes are the letters"_qs));
    QVERIFY(status.text().endsWith(u'\u2026'));
    QVERIFY(status.width() <= p.window->ui.childArea->width());

    // A new list selects nothing: the word goes.
    p.window->mainWindow.showAllKeywords(p.window->dictionary.current());
    QVERIFY(!status.isVisible());
}

LEXIVANE_WEBENGINE_TEST_MAIN(KeywordNotesTest)
#include "tst_keyword_notes.moc"
