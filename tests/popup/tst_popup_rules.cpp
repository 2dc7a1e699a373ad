// The popup's rules without a window: where it goes on the screen, and what it
// shows for a term.
#include "core/lookup/PopupLookup.h"
#include "core/platform/PopupPlacement.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lexivane;
using namespace lexivane::testing;

Q_DECLARE_METATYPE(std::optional<QPoint>)
Q_DECLARE_METATYPE(PopupAnswer::Kind)

class PopupRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
    void answers_data();
    void answers();
};

void PopupRulesTest::placement_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<std::optional<QPoint>>("pointer");
    QTest::addColumn<QRect>("placed");

    const QRect screen(0, 0, 1920, 1080);
    const QSize size(480, 360);
    const int gap = kPopupPointerGap;
    QTest::newRow("room below and right") << screen << size << std::optional(QPoint(100, 100))
                                          << QRect(100 + gap, 100 + gap, 480, 360);
    QTest::newRow("right edge: left of the pointer")
        << screen << size << std::optional(QPoint(1900, 100))
        << QRect(1900 - gap - 480, 100 + gap, 480, 360);
    QTest::newRow("bottom edge: above the pointer")
        << screen << size << std::optional(QPoint(100, 1070))
        << QRect(100 + gap, 1070 - gap - 360, 480, 360);
    QTest::newRow("bottom right corner") << screen << size << std::optional(QPoint(1919, 1079))
                                         << QRect(1919 - gap - 480, 1079 - gap - 360, 480, 360);
    QTest::newRow("top left corner")
        << screen << size << std::optional(QPoint(0, 0)) << QRect(gap, gap, 480, 360);
    QTest::newRow("just fits below")
        << screen << size << std::optional(QPoint(100, 1080 - 360 - gap))
        << QRect(100 + gap, 1080 - 360, 480, 360);
    QTest::newRow("fits neither side: kept on the screen")
        << QRect(0, 0, 600, 400) << size << std::optional(QPoint(300, 200))
        << QRect(0, 0, 480, 360);
    QTest::newRow("larger than the screen: cut to it")
        << QRect(0, 0, 400, 300) << size << std::optional(QPoint(10, 10)) << QRect(0, 0, 400, 300);
    QTest::newRow("second screen to the right, at its left edge")
        << QRect(1920, 0, 1280, 1024) << size << std::optional(QPoint(1920, 500))
        << QRect(1920 + gap, 500 + gap, 480, 360);
    QTest::newRow("screen above another, pointer at its top")
        << QRect(0, -1080, 1920, 1080) << size << std::optional(QPoint(1910, -1080))
        << QRect(1910 - gap - 480, -1080 + gap, 480, 360);
    QTest::newRow("a panel's space left out at the top")
        << QRect(0, 32, 1920, 1048) << size << std::optional(QPoint(50, 10))
        << QRect(50 + gap, 32, 480, 360);
    QTest::newRow("no pointer (Wayland): the screen's middle")
        << screen << size << std::optional<QPoint>() << QRect(720, 360, 480, 360);
    QTest::newRow("no pointer, larger than the screen")
        << QRect(0, 0, 400, 300) << size << std::optional<QPoint>() << QRect(0, 0, 400, 300);
}

void PopupRulesTest::placement()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, size);
    QFETCH(std::optional<QPoint>, pointer);
    QFETCH(QRect, placed);

    const QRect got = placePopup(size, pointer, screen);
    QCOMPARE(got, placed);
    QVERIFY(screen.contains(got));
    // The pointer never lands on the popup while there is room beside it.
    if (pointer && got.size() == size && screen.width() >= 2 * (size.width() + kPopupPointerGap))
        QVERIFY(!got.contains(*pointer));
}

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
    QTest::newRow("the first of two equal keywords") << "aura" << Kind::Entry << "Aura"
                                                     << "http://example.test/aura-1"
                                                     << "Aura" + dash;
    QTest::newRow("a near miss: suggestions, no entry")
        << "Velmorat" << Kind::Suggestions << "Velmorat"
        << ""
        << "Velmorat" + dash;
    QTest::newRow("a miss") << "xyzzy" << Kind::Suggestions << "xyzzy"
                            << ""
                            << "xyzzy" + dash;
    QTest::newRow("a pattern is a plain term") << "Velm*" << Kind::Suggestions << "Velm*"
                                               << ""
                                               << "Velm*" + dash;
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
    QCOMPARE(answer.keyword, keyword);
    QCOMPARE(answer.address, address);
    QCOMPARE(answer.record.has_value(),
             kind == PopupAnswer::Kind::Entry || kind == PopupAnswer::Kind::NoPage);
    QCOMPARE(popupTitle(answer), title);
}

QTEST_GUILESS_MAIN(PopupRulesTest)
#include "tst_popup_rules.moc"
