// The lookup path at scale, in one process: the first read of a dictionary, a
// command on an unchanged file, a command after the file changed, matching against
// a plain in-memory scan, and the memory the keyword data takes.
//   lookup_bench DICTIONARY.dll [RUNS]
#include "BenchTiming.h"
#include "core/lookup/LookupDictionary.h"
#include "core/store/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace lexivane;
using lexivane::bench::medianMs;

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The reference: keys already lower-cased in memory, one joined buffer, memmem.
std::size_t plainScan(const QByteArray& joined, const QByteArray& pattern)
{
    std::size_t hits = 0;
    const char* at = joined.constData();
    const char* end = at + joined.size();
    while (const void* hit =
               memmem(at, size_t(end - at), pattern.constData(), size_t(pattern.size()))) {
        ++hits;
        const char* next = static_cast<const char*>(
            std::memchr(hit, '\n', size_t(end - static_cast<const char*>(hit))));
        if (!next)
            break;
        at = next + 1;
    }
    return hits;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lookup_bench DICTIONARY.dll [RUNS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;

    const long before = residentKb();
    LookupDictionary dictionary(path);
    QElapsedTimer first;
    first.start();
    DictionaryView view = dictionary.current();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    if (!dictionary.lastError().isEmpty()) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(dictionary.lastError()));
        return 2;
    }
    const long after = residentKb();
    std::printf("keywords                 %lld\n", static_cast<long long>(view.size()));
    std::printf("first read (open+key+decrypt+pack+lower)  %.1f ms\n", firstMs);
    // The lower-cased keys are the snapshot's own, shared, unless they were copied.
    const bool shared =
        view.lowered->text().constData() == view.snapshot->loweredText().constData();
    std::printf("resident growth          %.1f MB (snapshot %.1f MB, lower-cased keys %s)\n",
                double(after - before) / 1024.0, double(view.snapshot->memoryBytes()) / 1048576.0,
                shared ? "shared with it"
                       : qPrintable(QStringLiteral("%1 MB more")
                                        .arg(double(view.lowered->text().capacity() +
                                                    view.lowered->starts().capacity() * 4) /
                                                 1048576.0,
                                             0, 'f', 1)));

    // A link is read from the file when a command asks for it: records spread over
    // the whole file, so that most reads find their page out of the cache.
    qsizetype linkRow = 0, linksFound = 0;
    const int linkRuns = std::max(runs, 101);
    const double linkMs = medianMs(linkRuns, [&] {
        linkRow = (linkRow + 7919 * 127) % std::max<qsizetype>(view.size(), 1);
        linksFound += view.snapshot->link(linkRow) ? 1 : 0;
    });
    std::printf("one link read by its row                   %.3f ms (%lld of %d found)\n", linkMs,
                static_cast<long long>(linksFound), linkRuns);

    std::vector<qsizetype> rows;
    const double unchangedExact = medianMs(runs, [&] {
        rows = exactMatches(*dictionary.current().lowered, exactTerm(QStringLiteral("tarot")));
    });
    std::printf("command, unchanged file, exact 'tarot'     %.2f ms (%zu matches)\n",
                unchangedExact, rows.size());
    const double unchangedWild = medianMs(runs, [&] {
        rows = wildCardMatches(*dictionary.current().lowered,
                               wildCardPattern(QStringLiteral("*rot*")));
    });
    std::printf("command, unchanged file, wildcard '*rot*'  %.2f ms (%zu matches)\n", unchangedWild,
                rows.size());
    const double allRowsMs = medianMs(runs, [&] { rows = allRows(dictionary.current()); });
    std::printf("all keywords as list rows                  %.2f ms\n", allRowsMs);

    // Matching alone against the plain scan over the same lower-cased keys.
    QByteArray joined;
    for (qsizetype i = 0; i < view.size(); ++i) {
        joined.append(view.lowered->key(i));
        joined.append('\n');
    }
    std::size_t plainHits = 0;
    const double plainMs = medianMs(runs, [&] { plainHits = plainScan(joined, "rot"); });
    const double matchMs = medianMs(runs, [&] { rows = wildCardMatches(*view.lowered, u"rot"); });
    const double prefixMs = medianMs(runs, [&] { rows = exactMatches(*view.lowered, u"tarot"); });
    std::printf("matching: wildcard %.2f ms, plain memmem scan %.2f ms (%zu hits), ratio %.2f; "
                "prefix %.2f ms\n",
                matchMs, plainMs, plainHits, matchMs / plainMs, prefixMs);

    // After a change: another connection writes, then the next command reads again.
    int serial = 0;
    std::vector<double> changed;
    for (int i = 0; i < std::max(3, runs / 3); ++i) {
        {
            auto db = Database::open(path, Database::Access::ReadWrite);
            auto s = db->prepare(u"UPDATE occult SET Names = ? WHERE rowid = 1");
            s->bindText(1, QString::number(++serial));
            s->step();
        }
        QElapsedTimer timer;
        timer.start();
        rows = exactMatches(*dictionary.current().lowered, exactTerm(QStringLiteral("tarot")));
        changed.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(changed.begin(), changed.end());
    std::printf("command after the file changed, exact      %.1f ms (median of %zu)\n",
                changed[changed.size() / 2], changed.size());
    return 0;
}
