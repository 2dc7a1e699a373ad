// What a start costs the saved folder's worker: making the folder private again
// (one walk), opening the index with its check for copies it does not list, and
// taking every copy in again after the index was emptied.
//   saved_open_bench [PAGES] [RUNS]
#include "BenchTiming.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedIndex.h"
#include "core/store/PrivateFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace lexivane;
using lexivane::bench::medianMs;
using lexivane::bench::msSince;

namespace {

// Builds one saved copy as a multipart/related message whose single HTML part is numbered n, with
// the address given both as the snapshot's location and as the part's Content-Location.
QByteArray pageFile(const QString& address, int n)
{
    const QByteArray html = "<html><head><title>Entry " + QByteArray::number(n) +
                            "</title></head><body><p>Saved entry number " + QByteArray::number(n) +
                            ", with a few words of text.</p></body></html>";
    return "From: <Saved by Blink>\r\nSnapshot-Content-Location: " + address.toUtf8() +
           "\r\nSubject: Entry\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n"
           "\ttype=\"text/html\";\r\n\tboundary=\"----B\"\r\n\r\n\r\n------B\r\n"
           "Content-Type: text/html\r\nContent-Transfer-Encoding: binary\r\n"
           "Content-Location: " +
           address.toUtf8() + "\r\n\r\n" + html + "\r\n------B--\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pages = args.size() > 1 ? args[1].toInt() : 5000;
    const int runs = args.size() > 2 ? args[2].toInt() : 5;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("saved"));
    QList<EntryAddress> entries;
    {
        // The index is opened without a source, each page is added with Commit::Later and one
        // commit comes at the end, and the writer leaves scope before the timed opens below.
        auto index = SavedIndexWriter::open(folder);
        if (!index)
            return 1;
        for (int i = 0; i < pages; ++i) {
            const QString address = QStringLiteral("http://entries.example/e%1").arg(i);
            const QByteArray file = pageFile(address, i);
            (void)writeFileAtomically(index->filePathFor(address), file);
            (void)index->add({address,
                              {QStringLiteral("e%1").arg(i)},
                              QStringLiteral("Entry"),
                              QDateTime::currentDateTimeUtc(),
                              file.size(),
                              QStringLiteral("x")},
                             SavedIndexWriter::Commit::Later);
            entries.append({QStringLiteral("e%1").arg(i), address});
        }
        (void)index->commit();
    }
    // The source returns the same keyword and address pairs the index already lists, so the timed
    // opens measure the case with no unlisted copies.
    const EntriesSource source = [entries] {
        return entries;
    };

    const double mend = medianMs(runs, [&] { mendPrivate(folder); });
    // Each run opens anew and discards the writer, and the figure is the median over all runs.
    const double open = medianMs(runs, [&] { (void)SavedIndexWriter::open(folder, source); });
    // Removing the database and its -wal and -shm files empties the index but keeps the saved
    // copies, so the next open must take every copy in. That open is timed once, since a second
    // open would find them listed.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(folder + QStringLiteral("/index.sqlite") + QLatin1StringView(suffix));
    QElapsedTimer timer;
    timer.start();
    auto rebuilt = SavedIndexWriter::open(folder, source);
    const double takeIn = msSince(timer);
    std::printf("pages %d, runs %d\n", pages, runs);
    std::printf("make the folder private again: %.1f ms (median)\n", mend);
    std::printf("open the index, none unlisted: %.1f ms (median)\n", open);
    // -1 stands for an open that failed.
    std::printf("open an emptied index, every copy taken in: %.1f ms (one run), %lld listed\n",
                takeIn, rebuilt ? (long long)rebuilt->count() : -1LL);
    return 0;
}
