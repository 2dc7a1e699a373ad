// The popup's rules without a window: where it goes on the screen, and what it
// shows for a term.
#include "core/lookup/PopupLookup.h"
#include "core/platform/PopupPlacement.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace lexivane;
using namespace lexivane::testing;

// Registered so the data tables can hold these types in columns and QFETCH can read them back.
Q_DECLARE_METATYPE(std::optional<QPoint>)
Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(PopupAnswer::Kind)

class PopupRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
    void answers_data();
    void answers();
    void selections_data();
    void selections();
    void longTitleIsCut();
    void stemsMadeOnAThreadAreTheSame();

private:
    // The selections' dictionary, made once for all their rows.
    QTemporaryDir selectionsFolder_;
    // Built on the first selections row and reused by the rest. Its files live in
    // selectionsFolder_, declared before it, so the folder is removed only after the dictionary is
    // destroyed.
    std::unique_ptr<LookupDictionary> selectionsDictionary_;
};

// Each row gives a screen, a popup size, a pointer or none, a frame, and the rect the window
// itself should get. The window goes gap below and right of the pointer, goes left or above when
// it would pass the screen's edge, and is shrunk to 90 % of the screen.
void PopupRulesTest::placement_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<std::optional<QPoint>>("pointer");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("placed");

    const QRect screen(0, 0, 1920, 1080);
    const QMargins none;
    // A window manager's frame: a title bar of 20 above, a border of 1 around.
    const QMargins frame(1, 20, 1, 1);
    const QSize size(480, 360);
    // Rows are written in terms of the gap, so they hold for its value.
    const int gap = kPopupPointerGap;
    QTest::newRow("room below and right") << screen << size << std::optional(QPoint(100, 100))
                                          << none << QRect(100 + gap, 100 + gap, 480, 360);
    // 1900 + gap + 480 passes 1920, so the window's right edge goes gap left of the pointer
    // instead.
    QTest::newRow("right edge: left of the pointer")
        << screen << size << std::optional(QPoint(1900, 100)) << none
        << QRect(1900 - gap - 480, 100 + gap, 480, 360);
    QTest::newRow("bottom edge: above the pointer")
        << screen << size << std::optional(QPoint(100, 1070)) << none
        << QRect(100 + gap, 1070 - gap - 360, 480, 360);
    QTest::newRow("bottom right corner")
        << screen << size << std::optional(QPoint(1919, 1079)) << none
        << QRect(1919 - gap - 480, 1079 - gap - 360, 480, 360);
    QTest::newRow("top left corner")
        << screen << size << std::optional(QPoint(0, 0)) << none << QRect(gap, gap, 480, 360);
    // The pointer sits exactly gap + 360 above the bottom, so the window's bottom lands on 1080
    // and it still goes below.
    QTest::newRow("just fits below")
        << screen << size << std::optional(QPoint(100, 1080 - 360 - gap)) << none
        << QRect(100 + gap, 1080 - 360, 480, 360);
    // On a 600×400 screen with the pointer at y 210 there is 210 − gap above and 190 − gap below.
    // Neither holds 360, so the window takes the larger, upper side, from 0 to 210 − gap, and the
    // pointer's line stays clear.
    QTest::newRow("fits neither above nor below: cut to the larger side, line left clear")
        << QRect(0, 0, 600, 400) << size << std::optional(QPoint(300, 210)) << none
        << QRect(0, 0, 480, 210 - gap);
    // Here 300 + gap + 480 passes 600 and 300 − gap − 480 is below 0, so x is pushed back to the
    // screen's left edge, 0.
    QTest::newRow("fits neither side: left of the pointer, kept on the screen")
        << QRect(0, 0, 600, 800) << size << std::optional(QPoint(300, 200)) << none
        << QRect(0, 200 + gap, 480, 360);
    // 90 % of 400×300 is 360×270, the size the window is cut to.
    QTest::newRow("larger than 90 % of the screen: cut to that")
        << QRect(0, 0, 400, 300) << size << std::optional(QPoint(10, 10)) << none
        << QRect(10 + gap, 10 + gap, 360, 270);
    QTest::newRow("second screen to the right, at its left edge")
        << QRect(1920, 0, 1280, 1024) << size << std::optional(QPoint(1920, 500)) << none
        << QRect(1920 + gap, 500 + gap, 480, 360);
    QTest::newRow("screen above another, pointer at its top")
        << QRect(0, -1080, 1920, 1080) << size << std::optional(QPoint(1910, -1080)) << none
        << QRect(1910 - gap - 480, -1080 + gap, 480, 360);
    // The pointer at y 10 is above this screen's area, which starts at 32, so the window is moved
    // down to 32.
    QTest::newRow("a panel's space left out at the top")
        << QRect(0, 32, 1920, 1048) << size << std::optional(QPoint(50, 10)) << none
        << QRect(50 + gap, 32, 480, 360);
    // Centred: (1920 − 480) / 2 = 720 and (1080 − 360) / 2 = 360. On the small screen of the next
    // row, (400 − 360) / 2 = 20 and (300 − 270) / 2 = 15.
    QTest::newRow("no pointer (Wayland): the screen's middle")
        << screen << size << std::optional<QPoint>() << none << QRect(720, 360, 480, 360);
    QTest::newRow("no pointer, larger than 90 % of the screen")
        << QRect(0, 0, 400, 300) << size << std::optional<QPoint>() << none
        << QRect(20, 15, 360, 270);

    // With a frame, the frame is what clears the pointer and stays on the screen.
    QTest::newRow("frame: its title bar below the pointer")
        << screen << size << std::optional(QPoint(100, 100)) << frame
        << QRect(100 + gap + 1, 100 + gap + 20, 480, 360);
    // Above the pointer, it is the frame's bottom border that ends gap above it, so the window's
    // bottom is 1070 − gap − 1.
    QTest::newRow("frame: above the pointer, its border too")
        << screen << size << std::optional(QPoint(100, 1070)) << frame
        << QRect(100 + gap + 1, 1070 - gap - 1 - 360, 480, 360);
    QTest::newRow("frame: left of the pointer")
        << screen << size << std::optional(QPoint(1900, 100)) << frame
        << QRect(1900 - gap - 1 - 480, 100 + gap + 20, 480, 360);
    // The title bar, not the window, sits on the screen's top at 32, so the window starts at 52.
    QTest::newRow("frame: at the top of the screen, title bar on it")
        << QRect(0, 32, 1920, 1048) << size << std::optional(QPoint(50, 10)) << frame
        << QRect(50 + gap + 1, 32 + 20, 480, 360);
    // The framed size is held to 360×270, which leaves the window 360 − 1 − 1 = 358 wide and 270 −
    // 20 − 1 = 249 high.
    QTest::newRow("frame: 90 % of the screen holds the frame")
        << QRect(0, 0, 400, 300) << size << std::optional(QPoint(10, 10)) << frame
        << QRect(10 + gap + 1, 10 + gap + 20, 358, 249);
    // The framed window, 482×381, is centred. For x, (1920 − 482) / 2 = 719, plus the border 1
    // gives 720. For y, (1080 − 381) / 2 = 349 in integer division, plus the title bar 20 gives
    // 369.
    QTest::newRow("frame, no pointer: the framed window in the middle")
        << screen << size << std::optional<QPoint>() << frame << QRect(720, 369, 480, 360);
}

// Besides the exact rect, every row must keep the rules. The framed window stays inside the
// screen, no side is over 90 % of the screen's, and the size stays within largestPopupSize. With a
// pointer, neither the pointer nor its line is covered.
void PopupRulesTest::placement()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, size);
    QFETCH(std::optional<QPoint>, pointer);
    QFETCH(QMargins, frame);
    QFETCH(QRect, placed);

    const QRect got = placePopup(size, pointer, screen, frame);
    QCOMPARE(got, placed);
    const QRect framed = got.marginsAdded(frame);
    QVERIFY(screen.contains(framed));
    QVERIFY(framed.width() <= screen.width() * 9 / 10);
    QVERIFY(framed.height() <= screen.height() * 9 / 10);
    QCOMPARE(got.size().boundedTo(largestPopupSize(screen, frame)), got.size());
    if (pointer) {
        // Neither the pointer nor the line of text it is on lies under the popup
        // or its frame.
        QVERIFY(!framed.contains(*pointer));
        // The line is a band gap tall, centred on the pointer's y and as wide as the screen, so a
        // popup beside the pointer on the same line also fails.
        const QRect line(screen.left(), pointer->y() - kPopupPointerGap / 2, screen.width(),
                         kPopupPointerGap);
        // On failure the message gives the framed rect as x,y WxH.
        QVERIFY2(!framed.intersects(line), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(framed.x())
                                                          .arg(framed.y())
                                                          .arg(framed.width())
                                                          .arg(framed.height())));
    }
}

// The dictionary holds a keyword with leading blanks, two keywords equal but for case, a keyword
// that begins a longer one, and one without an address. Titles are the keyword followed by " –
// Lexivane", or just "Lexivane" when there is no term.
void PopupRulesTest::answers_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<PopupAnswer::Kind>("kind");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");

    using Kind = PopupAnswer::Kind;
    const QString dash = QString::fromUtf8(" \u2013 Lexivane");
    QTest::newRow("a keyword") << "Velmorath" << Kind::Entry << "Velmorath"
                               << "http://example.test/velmorath"
                               << "Velmorath" + dash;
    QTest::newRow("letter case and blanks aside") << "  vELMORATH " << Kind::Entry << "Velmorath"
                                                  << "http://example.test/velmorath"
                                                  << "Velmorath" + dash;
    QTest::newRow("a keyword listed with blanks: shown trimmed")
        << "orvane" << Kind::Entry << "Orvane"
        << "http://example.test/orvane"
        << "Orvane" + dash;
    // "Aura" and "AURA" match alike; the one listed first gives the address.
    QTest::newRow("the first of two equal keywords") << "aura" << Kind::Entry << "Aura"
                                                     << "http://example.test/aura-1"
                                                     << "Aura" + dash;
    // A term one letter short of a keyword finds no entry, only suggestions.
    QTest::newRow("a near miss: suggestions, no entry")
        << "Velmorat" << Kind::Suggestions << "Velmorat"
        << ""
        << "Velmorat" + dash;
    QTest::newRow("a miss") << "xyzzy" << Kind::Suggestions << "xyzzy"
                            << ""
                            << "xyzzy" + dash;
    // The star is dropped rather than matched as a pattern, leaving "Velm", which is not a
    // keyword.
    QTest::newRow("a pattern is a plain term") << "Velm*" << Kind::Suggestions << "Velm"
                                               << ""
                                               << "Velm" + dash;
    // Sigil has an empty address: its record is found, but there is no page to show.
    QTest::newRow("a keyword without an address") << "Sigil" << Kind::NoPage << "Sigil"
                                                  << ""
                                                  << "Sigil" + dash;
    QTest::newRow("empty") << "" << Kind::AskForTerm << ""
                           << ""
                           << "Lexivane";
    QTest::newRow("blank") << " \t " << Kind::AskForTerm << ""
                           << ""
                           << "Lexivane";
}

// Each row builds the dictionary anew in its own temporary folder. formOf is empty for every row,
// as none of the terms is another form of a keyword. A record is present just for Entry and
// NoPage.
void PopupRulesTest::answers()
{
    QFETCH(QString, term);
    QFETCH(PopupAnswer::Kind, kind);
    QFETCH(QString, keyword);
    QFETCH(QString, address);
    QFETCH(QString, title);

    QTemporaryDir dir;
    LookupDictionary dictionary(
        makeDictionary(dir, {entry("Velmorath", "http://example.test/velmorath"),
                             entry("Velmorath Rite", "http://example.test/rite"),
                             entry("  Orvane", "http://example.test/orvane"),
                             entry("Aura", "http://example.test/aura-1"),
                             entry("AURA", "http://example.test/aura-2"), entry("Sigil", "")}));
    const PopupAnswer answer = popupLookup(dictionary.current(), term);
    QCOMPARE(answer.kind, kind);
    QVERIFY(answer.formOf.isEmpty());
    QCOMPARE(answer.keyword, keyword);
    QCOMPARE(answer.address, address);
    QCOMPARE(answer.record.has_value(),
             kind == PopupAnswer::Kind::Entry || kind == PopupAnswer::Kind::NoPage);
    QCOMPARE(popupTitle(answer), title);
}

// Selections as copied from a page. The quotes, brackets and punctuation around a term are
// stripped, and what is part of a keyword stays. Runs of line breaks, tabs and no-break spaces
// become one space.
void PopupRulesTest::selections_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("withoutAccents");
    QTest::addColumn<PopupAnswer::Kind>("kind");
    QTest::addColumn<QString>("keyword");
    // For an entry found as another form of the term: the term.
    QTest::addColumn<QString>("formOf");
    QTest::addColumn<QStringList>("otherForms");

    using Kind = PopupAnswer::Kind;
    const QStringList none;
    // clang-format off
    QTest::newRow("full stop after the word") << "tarot." << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("ASCII quotes and a comma") << "\"Tarot\"," << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("typographic quotes") << "\u201cTarot\u201d" << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("single typographic quotes") << "\u2018tarot\u2019" << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("guillemets with spaces") << "\u00ab Tarot \u00bb" << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("low quote and dash") << "\u201eTarot\u201c \u2014" << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("brackets") << "(Tarot)" << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("brackets and a full stop") << "[tarot]." << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("brackets inside the keyword stay") << "Tarot (deck)." << false << Kind::Entry << "Tarot (deck)" << "" << none;
    // "A.A." keeps its last full stop because the keyword itself ends in one, unlike "tarot.".
    QTest::newRow("a keyword ending in a full stop") << "A.A." << false << Kind::Entry << "A.A." << "" << none;
    QTest::newRow("starts with a line break") << "\nTarot\n" << false << Kind::Entry << "Tarot" << "" << none;
    QTest::newRow("line break and tab inside") << "Hand\r\n\tof  Glory" << false << Kind::Entry << "Hand of Glory" << "" << none;
    QTest::newRow("no-break space inside") << "Hand\u00a0of Glory" << false << Kind::Entry << "Hand of Glory" << "" << none;
    QTest::newRow("quotes only") << "\u201c\u201d" << false << Kind::AskForTerm << "" << "" << none;
    QTest::newRow("a miss loses its quotes") << "\u201cXyzzy\u201d" << false << Kind::Suggestions << "Xyzzy" << "" << none;
    // A plural finds its singular keyword. formOf keeps the term as selected, less its quotes, and
    // the form note shows both.
    QTest::newRow("plural of one keyword") << "Grimoires" << false << Kind::Entry << "Grimoire" << "Grimoires" << none;
    QTest::newRow("plural in quotes, of a phrase") << "\u201chands of glory\u201d" << false << Kind::Entry << "Hand of Glory" << "hands of glory" << none;
    // The plural fits two keywords, so neither is picked: the answer is suggestions, with both in
    // sameStem.
    QTest::newRow("plural of two keywords: both offered")
        << "charms" << false << Kind::Suggestions << "charms" << "" << QStringList{"Charm", "Charming"};
    // Talisman and TALISMAN fit alike and count as one, so the plural finds an entry.
    QTest::newRow("two keywords equal but for case are one")
        << "Talismans" << false << Kind::Entry << "Talisman" << "Talismans" << none;
    // With withoutAccents set, "seance" matches Séance, and so does its plural; without it,
    // neither does.
    QTest::newRow("accents on: seance is S\u00e9ance") << "seance" << true << Kind::Entry << "S\u00e9ance" << "" << none;
    QTest::newRow("accents off: seance is not") << "seance" << false << Kind::Suggestions << "seance" << "" << none;
    // With accents ignored, Élixir and Elixir both match. The accented one, as selected, is
    // chosen, though Elixir is listed first.
    QTest::newRow("accents on, the accented keyword first") << "\u00c9lixir" << true << Kind::Entry << "\u00c9lixir" << "" << none;
    QTest::newRow("accents on: a plural without accents") << "seances" << true << Kind::Entry << "S\u00e9ance" << "seances" << none;
    QTest::newRow("accents off: nor its plural") << "seances" << false << Kind::Suggestions << "seances" << "" << none;
    // clang-format on
}

void PopupRulesTest::selections()
{
    QFETCH(QString, selection);
    QFETCH(bool, withoutAccents);
    QFETCH(PopupAnswer::Kind, kind);
    QFETCH(QString, keyword);
    QFETCH(QString, formOf);
    QFETCH(QStringList, otherForms);

    // Each data row calls this function anew, so the dictionary is kept in the member and built on
    // the first row only.
    if (!selectionsDictionary_)
        selectionsDictionary_ = std::make_unique<LookupDictionary>(makeDictionary(
            selectionsFolder_, {entry("Tarot", "http://example.test/tarot"),
                                entry("Tarot (deck)", "http://example.test/deck"),
                                entry("A.A.", "http://example.test/aa"),
                                entry("Hand of Glory", "http://example.test/hand"),
                                entry("Grimoire", "http://example.test/grimoire"),
                                entry("Charm", "http://example.test/charm"),
                                entry("Charming", "http://example.test/charming"),
                                entry("Talisman", "http://example.test/talisman"),
                                entry("TALISMAN", "http://example.test/talisman-2"),
                                entry("S\u00e9ance", "http://example.test/seance"),
                                entry("Elixir", "http://example.test/elixir"),
                                entry("\u00c9lixir", "http://example.test/elixir-2")}));
    const PopupAnswer answer =
        popupLookup(selectionsDictionary_->current(), selection, withoutAccents);
    QCOMPARE(answer.kind, kind);
    QCOMPARE(answer.keyword, keyword);
    QCOMPARE(answer.formOf, formOf);
    // sameStem is empty except where a plural fits more than one keyword.
    QCOMPARE(answer.sameStem, otherForms);
    // The note names both the keyword shown and the form selected; with no other form there is no
    // note.
    if (!formOf.isEmpty())
        QCOMPARE(popupFormNote(answer),
                 u"Showing \u201c" + keyword + u"\u201d for \u201c" + formOf + u"\u201d");
    else
        QVERIFY(popupFormNote(answer).isEmpty());
}

// The keyword in the title is cut to at most kPopupTitleKeywordLength characters, the last of them
// an ellipsis. Here 93 letters give kPopupTitleKeywordLength − 1 letters and the ellipsis.
void PopupRulesTest::longTitleIsCut()
{
    PopupAnswer answer;
    answer.kind = PopupAnswer::Kind::Suggestions;
    answer.keyword = QString(93, u'w');
    const QString title = popupTitle(answer);
    QCOMPARE(title, QString(kPopupTitleKeywordLength - 1, u'w') + u"\u2026 \u2013 Lexivane");
    // A character outside the Basic Multilingual Plane is not cut in half.
    answer.keyword = QString(kPopupTitleKeywordLength - 2, u'w') +
                     QString::fromUcs4(U"\U0001D4D0") + QString(10, u'w');
    // The surrogate pair sits at positions length − 2 and length − 1. Keeping length − 1 units
    // would split it, so the whole character goes and one letter fewer is kept.
    QCOMPARE(popupTitle(answer),
             QString(kPopupTitleKeywordLength - 2, u'w') + u"\u2026 \u2013 Lexivane");
    // A keyword of exactly kPopupTitleKeywordLength is shown whole, with no ellipsis.
    answer.keyword = QString(kPopupTitleKeywordLength, u'w');
    QCOMPARE(popupTitle(answer), answer.keyword + u" \u2013 Lexivane");
}

// Each of 1000 keys repeats 120 times, as i % 1000 cycles through 0 to 999. The index made with 4
// and the one made with 1 must agree in size and in the rows for a stem.
void PopupRulesTest::stemsMadeOnAThreadAreTheSame()
{
    // Keys of a size worth several threads, made on them and on one: the same rows.
    QStringList keys;
    for (int i = 0; i < 120'000; ++i)
        keys.append(QStringLiteral("Rune%1 stones").arg(i % 1000));
    const LoweredKeys lowered = LoweredKeys::from(keys);
    const KeyStemIndex parallel = KeyStemIndex::of(lowered, 4);
    const KeyStemIndex single = KeyStemIndex::of(lowered, 1);
    QCOMPARE(parallel.size(), single.size());
    // "rune7 stone" is lowered and singular. It finds only the 120 rows of "Rune7 stones", not
    // those of Rune70 or Rune700, and in row order.
    const std::vector<qsizetype> rows = parallel.rowsOf(lowered, u"rune7 stone");
    QCOMPARE(rows, single.rowsOf(lowered, u"rune7 stone"));
    QCOMPARE(rows.size(), size_t(120));
    QVERIFY(std::is_sorted(rows.begin(), rows.end()));
    for (const qsizetype row : rows)
        QCOMPARE(keys[row], QStringLiteral("Rune7 stones"));
    // i % 1000 never reaches 1000, so no key has that stem.
    QVERIFY(parallel.rowsOf(lowered, u"rune1000 stone").empty());
}

QTEST_GUILESS_MAIN(PopupRulesTest)
#include "tst_popup_rules.moc"
