// Search inside the saved entries: N pages of generated English-like text (words
// drawn from a Zipf-shaped vocabulary) written straight into the index of a new
// saved folder, then searches from the query to the results page's HTML; and the
// full-text index's size beside the plain text it indexes.
//   saved_search_bench [PAGES] [RUNS] [FOLDER]
#include "BenchTiming.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedIndex.h"
#include "core/offline/SavedSearchPage.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

using namespace lexivane;
using lexivane::bench::medianMs;
using lexivane::bench::msSince;

namespace {

// The rare-word query reads vocabulary[20000], so this must stay above 20000.
constexpr int kVocabulary = 30000;
// Sentences have twelve words, so a 450-word body is 37 full sentences and a six-word tail with no
// full stop.
constexpr int kWordsPerPage = 450;

// Pronounceable words of 2 to 4 syllables; word i is the i-th most frequent.
QStringList makeVocabulary(QRandomGenerator& random)
{
    static const char* const syllables[] = {
        "ar",   "ca", "na",  "div", "in",  "a",    "tion", "mo", "ra",  "el",  "sy",  "the", "or",
        "py",   "lo", "ge",  "ma",  "gi",  "tar",  "ot",   "ru", "ne",  "sig", "il",  "pen", "ta",
        "gram", "al", "che", "my",  "cry", "stal", "ri",   "tu", "es",  "o",   "ter", "ic",  "an",
        "gel",  "de", "mon", "she", "vo",  "ku",   "zen",  "ba", "lim", "fa",  "ust"};
    QStringList words;
    QSet<QString> seen;
    // Duplicate words are skipped through seen, so this takes more draws than kVocabulary.
    // Different syllable sequences can spell the same word, for instance "a" + "r…" against "ar" +
    // "…".
    while (words.size() < kVocabulary) {
        QString word;
        // bounded(3) gives 0 to 2, so a word has 2, 3 or 4 syllables.
        const int count = 2 + int(random.bounded(3));
        for (int s = 0; s < count; ++s)
            word += QLatin1StringView(syllables[random.bounded(int(std::size(syllables)))]);
        if (!seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    return words;
}

// Zipf's law (s = 1) by inverting the cumulative weights.
class ZipfWords
{
public:
    explicit ZipfWords(const QStringList& words) : words_(words)
    {
        // cumulative_[i] is the harmonic sum up to i+1. The first entries are 1, 1.5 and 1.833.
        double sum = 0;
        for (int i = 0; i < words.size(); ++i)
            cumulative_.push_back(sum += 1.0 / (i + 1));
    }
    const QString& draw(QRandomGenerator& random) const
    {
        // x lies in [0, total) because generateDouble() is below 1, so lower_bound never reaches
        // the end. For x = 1.2, the first entry not below it is 1.5, which is word 1. Word i comes
        // up with probability (1/(i+1)) / total.
        const double x = random.generateDouble() * cumulative_.back();
        const auto at = std::lower_bound(cumulative_.begin(), cumulative_.end(), x);
        return words_[int(at - cumulative_.begin())];
    }

private:
    QStringList words_;
    std::vector<double> cumulative_;
};

QString sentenceText(const ZipfWords& zipf, QRandomGenerator& random, int words)
{
    QString text;
    for (int w = 0; w < words; ++w) {
        QString word = zipf.draw(random);
        // Words 0, 12, 24, … start a sentence with a capital, and words 11, 23, … are followed by
        // ". ". A five-word title gets only the first capital and a trailing space, which
        // trimmed() removes.
        if (w % 12 == 0)
            word[0] = word[0].toUpper();
        text += word;
        text += (w % 12 == 11) ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text;
}

// Sums the sizes of regular files at any depth. A path that does not exist gives 0.
qint64 folderBytes(const QString& path)
{
    qint64 bytes = 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
    QTemporaryDir temporary;
    // The temporary directory is removed when the program ends, so only a FOLDER given here can be
    // filled by one run and reused by the next.
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path();

    // The fixed seed rebuilds the same vocabulary every run, so the queries below find the same
    // words in a folder filled earlier.
    QRandomGenerator random(20261213);
    const QStringList vocabulary = makeVocabulary(random);
    const ZipfWords zipf(vocabulary);

    auto index = SavedIndexWriter::open(folder);
    if (!index) {
        std::fprintf(stderr, "cannot open the index: %s\n", qPrintable(index.error()));
        return 1;
    }
    // A folder filled by an earlier run is searched as it is.
    const bool build = index->space().count == 0;
    // UTF-8 bytes of every title and body written. It stays 0 when the folder is reused, and the
    // ratios are printed only after a build.
    qint64 textBytes = 0;
    QElapsedTimer building;
    building.start();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Testing build inside the loop condition keeps a non-empty folder from being written to.
    for (int i = 0; build && i < pages; ++i) {
        SavedPage page;
        page.address = QStringLiteral("http://entries.example/entry/%1").arg(i);
        // One keyword per page: a vocabulary word plus the page number. Page 2 gets
        // vocabulary[15838] + "2". Words are letters only, so no two pages share a keyword.
        page.keywords = {vocabulary[(i * 7919) % kVocabulary] + QString::number(i)};
        page.title = sentenceText(zipf, random, 5).trimmed();
        page.text = sentenceText(zipf, random, kWordsPerPage);
        page.savedAt = now;
        // Matches the one-byte "x" file written for the page below.
        page.size = 1;
        textBytes += page.text.toUtf8().size() + page.title.toUtf8().size();
        // The index only keeps pages whose file is there.
        if (!writeFileAtomically(index->filePathFor(page.address), "x")) {
            std::fprintf(stderr, "cannot write a page's file\n");
            return 1;
        }
        // Commits on pages 500, 1000, …; pages in between wait for the next commit.
        if (Status s = index->add(page, (i + 1) % 500 == 0 ? SavedIndexWriter::Commit::Now
                                                           : SavedIndexWriter::Commit::Later);
            !s) {
            std::fprintf(stderr, "cannot add a page: %s\n", qPrintable(s.error()));
            return 1;
        }
    }
    // Commits the pages after the last multiple of 500. It also runs when nothing was built, and
    // fails silently with status 1.
    if (Status s = index->commit(); !s)
        return 1;
    const double buildMs = msSince(building);

    // Measured before compaction, as the index stands after the adds.
    const qint64 fullTextBytes = folderBytes(folder + u'/' + QStringView(kFullTextFolderName));
    const qint64 tableBytes = QFileInfo(folder + u'/' + QStringView(kIndexFileName)).size();
    if (build)
        std::printf("%d pages written into the index in %.1f s\n", pages, buildMs / 1000);
    if (build) {
        std::printf("plain text %.1f MB; full-text index as written %.1f MB = %.1f %% of it "
                    "(the table, which holds the text itself, %.1f MB)\n",
                    textBytes / 1e6, fullTextBytes / 1e6, 100.0 * fullTextBytes / textBytes,
                    tableBytes / 1e6);
        QElapsedTimer compacting;
        compacting.start();
        // Only a fresh build is compacted; a reused folder is searched as it is.
        if (Status s = index->compact(); !s) {
            std::fprintf(stderr, "cannot compact: %s\n", qPrintable(s.error()));
            return 1;
        }
        const qint64 compactBytes = folderBytes(folder + u'/' + QStringView(kFullTextFolderName));
        std::printf("compacted in %.1f s: %.1f MB = %.1f %% of the plain text\n",
                    msSince(compacting) / 1000, compactBytes / 1e6,
                    100.0 * compactBytes / textBytes);
    }

    // From the query to the results page's HTML, through a reader beside the
    // writer, as the window searches while pages are being saved.
    auto reader = SavedIndexReader::open(folder);
    if (!reader)
        return 1;
    // Vocabulary index is frequency rank. Index 3 is common and 20000 rare, the phrase joins the
    // two most frequent words in quotes, and one query is in capitals.
    const QList<std::pair<const char*, QString>> queries{
        {"common word", vocabulary[3]},
        {"middling word", vocabulary[400]},
        {"rare word", vocabulary[20000]},
        {"two words", vocabulary[10] + u' ' + vocabulary[200]},
        {"phrase", u'"' + vocabulary[0] + u' ' + vocabulary[1] + u'"'},
        {"capitalised", vocabulary[150].toUpper()},
        {"no match", QStringLiteral("zzyzx")},
    };
    std::vector<double> all;
    for (const auto& [name, query] : queries) {
        qsizetype hits = 0;
        // Each of the runs times the search and the rendering of the page together. hits keeps the
        // count from the last run.
        const double ms = medianMs(runs, [&] {
            SavedSearchFacts facts;
            facts.query = query;
            auto result = reader->search(query);
            // A failed search leaves the result empty, and the page is still rendered.
            if (result)
                facts.result = std::move(*result);
            // Set from the PAGES argument, not from the index's count.
            facts.savedCount = pages;
            const QString html = savedSearchPageHtml(facts, {});
            hits = facts.result.hits.size();
            // An empty page ends the program, so a broken render cannot pass as a fast one.
            if (html.isEmpty())
                std::abort();
        });
        all.push_back(ms);
        std::printf("%-18s %-28s %3lld hits shown   median %7.2f ms\n", name, qPrintable(query),
                    qlonglong(hits), ms);
    }
    std::sort(all.begin(), all.end());
    // With seven queries, all[3] is the fourth smallest median.
    std::printf("median over the queries' medians: %.2f ms; slowest %.2f ms\n", all[all.size() / 2],
                all.back());
    return 0;
}
