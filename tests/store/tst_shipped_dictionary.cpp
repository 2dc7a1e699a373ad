#include "core/store/DictionaryReader.h"

#include <QHash>
#include <QTest>

using namespace lexivane;

// The dictionary the build makes from data/occult.tsv, as the program ships it.
class ShippedDictionaryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyKeywordCanBeChosenOnItsOwn();
};

// Two keys that differ only in letter case or blanks look alike in the list and
// in the box, and a typed term can reach only the first of them.
void ShippedDictionaryTest::everyKeywordCanBeChosenOnItsOwn()
{
    DictionaryReader reader(QStringLiteral(LEXIVANE_SHIPPED_DICTIONARY));
    const auto snapshot = reader.current();
    QVERIFY2(snapshot, qPrintable(snapshot.error()));
    QVERIFY((*snapshot)->size() > 400);

    QHash<QString, QString> firstWithFold;
    QStringList clashes;
    for (qsizetype i = 0; i < (*snapshot)->size(); ++i) {
        const QString key = (*snapshot)->key(i);
        QString folded = key.toLower();
        folded.removeIf([](QChar c) { return c.isSpace(); });
        if (folded.isEmpty())
            clashes.append(QStringLiteral("empty key at record %1").arg(i + 1));
        else if (const auto it = firstWithFold.constFind(folded); it != firstWithFold.cend())
            clashes.append(QStringLiteral("\"%1\" and \"%2\"").arg(*it, key));
        else
            firstWithFold.insert(folded, key);
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u", ")));
}

QTEST_GUILESS_MAIN(ShippedDictionaryTest)
#include "tst_shipped_dictionary.moc"
