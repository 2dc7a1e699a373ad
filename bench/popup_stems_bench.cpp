// The popup's lookup of a selection that no keyword is, where it tries the
// keywords' other forms: the stems of every key made once (on the threads the
// machine has, as the program makes them off its interface thread), then the
// whole lookup of a plural, a two-word plural, a miss and a keyword as it is.
//   popup_stems_bench DICTIONARY.dll [RUNS]
#include "BenchDictionary.h"
#include "BenchTiming.h"
#include "core/lookup/LookupDictionary.h"
#include "core/lookup/PopupLookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace lexivane;
using lexivane::bench::medianMs;
using lexivane::bench::msSince;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: popup_stems_bench DICTIONARY.dll [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    LookupDictionary dictionary(QString::fromLocal8Bit(argv[1]));
    const std::optional<DictionaryView> read = bench::benchedView(dictionary, argv[1]);
    if (!read)
        return 2;
    const DictionaryView& view = *read;
    std::printf("keywords %lld\n", static_cast<long long>(view.size()));

    for (const bool withoutAccents : {false, true}) {
        QElapsedTimer made;
        made.start();
        const KeyStemIndex& stems = view.stems->get(withoutAccents);
        std::printf("stems made (accents %s): %.0f ms, %lld keys with a stem\n",
                    withoutAccents ? "ignored" : "kept", msSince(made),
                    static_cast<long long>(stems.size()));
    }

    // A one-word key and a two-word key of the file, each made plural.
    QString oneWord;
    QString twoWords;
    for (qsizetype row = view.size() / 2; row < view.size(); ++row) {
        const QString key = view.snapshot->key(row);
        if (oneWord.isEmpty() && !key.contains(u' ') && key.size() > 6)
            oneWord = key;
        if (twoWords.isEmpty() && key.count(u' ') == 1)
            twoWords = key;
        if (!oneWord.isEmpty() && !twoWords.isEmpty())
            break;
    }
    const QStringList selections{u"\u201c" + oneWord + u"s.\u201d", twoWords + u"s",
                                 QStringLiteral("Xyzzyplughs"),
                                 view.snapshot->key(view.size() - 1)};
    for (const bool withoutAccents : {false, true}) {
        for (const QString& selection : selections) {
            PopupAnswer answer;
            const double ms = medianMs(runs, [&] {
                answer = popupLookup(dictionary.current(), selection, withoutAccents);
            });
            std::printf("'%s' (accents %s): median %.2f ms -> %s%s%s\n", qPrintable(selection),
                        withoutAccents ? "ignored" : "kept", ms,
                        answer.kind == PopupAnswer::Kind::Entry ? "entry " : "not found: ",
                        qPrintable(answer.keyword),
                        answer.formOf.isEmpty() ? "" : " (another form)");
        }
    }
    return 0;
}
