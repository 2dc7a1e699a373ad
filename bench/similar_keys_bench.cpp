// Similar keywords in the program: the in-memory rule over the dictionary's
// lower-cased keys, for a 9-character term (the length filter rules out most
// keys) and for terms as long as the dictionary's keys (every key is compared).
//   similar_keys_bench DICTIONARY.dll [RUNS]
#include "BenchDictionary.h"
#include "BenchTiming.h"
#include "core/lookup/LookupDictionary.h"
#include "core/lookup/SimilarKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace lexivane;
using lexivane::bench::medianMs;

namespace {

// A key of the dictionary with two neighbours swapped and one letter changed.
QString misspelt(const QString& key)
{
    QString term = key;
    if (term.size() > 4) {
        std::swap(term[1], term[2]);
        term[term.size() - 2] = u'q';
    }
    return term;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: similar_keys_bench DICTIONARY.dll [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    LookupDictionary dictionary(QString::fromLocal8Bit(argv[1]));
    const std::optional<DictionaryView> read = bench::benchedView(dictionary, argv[1]);
    if (!read)
        return 2;
    const DictionaryView& view = *read;
    std::printf("keywords %lld; no index: the rule runs over the packed lower-cased keys the "
                "searches use\n",
                static_cast<long long>(view.size()));

    const QString middle = view.snapshot->key(view.size() / 2);
    const QStringList terms{QStringLiteral("Pentagarm"), QStringLiteral("tarotmagi"),
                            misspelt(middle.left(9)), misspelt(middle),
                            misspelt(view.snapshot->key(view.size() - 1))};
    for (const QString& term : terms) {
        std::vector<qsizetype> similar;
        const double ms =
            medianMs(runs, [&] { similar = similarKeys(*dictionary.current().lowered, term); });
        std::printf("similar to '%s' (%lld characters): median %.2f ms, %zu keys", qPrintable(term),
                    static_cast<long long>(term.size()), ms, similar.size());
        if (!similar.empty())
            std::printf(", first '%s'", qPrintable(view.snapshot->key(similar.front())));
        std::printf("\n");
    }
    return 0;
}
