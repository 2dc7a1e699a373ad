#include "KeyScan.h"

#include "core/store/Database.h"

#include <algorithm>
#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace lexivane {

namespace {

// A part must have about this much to decrypt (some 35 ms) to be worth a key
// derivation of its own.
constexpr qint64 kBytesPerPart = 16 << 20;
constexpr int kMostParts = 4;

struct RowRange
{
    qint64 first;
    qint64 last;
};

// Matching keys that a helper connection found, kept until their turn comes.
struct CollectedKeys
{
    Status status = Status::ok();
    QByteArray bytes;
    std::vector<qsizetype> ends;
};

Status addFilter(Database& db, const KeyFilterFactory& makeFilter)
{
    // One filter per connection: a filter may keep scratch space and each
    // connection runs on a thread of its own.
    return db.addFilterFunction("lexivane_matches", makeFilter());
}

Status scanPart(Database& db, const std::optional<RowRange>& range,
                const std::function<void(QByteArrayView)>& onKey)
{
    auto keys =
        range
            ? db.prepare(
                  u"SELECT Key FROM occult WHERE rowid BETWEEN ?1 AND ?2 AND lexivane_matches(Key)")
            : db.prepare(u"SELECT Key FROM occult WHERE lexivane_matches(Key)");
    if (!keys)
        return Status::failure(keys.error());
    if (range) {
        keys->bindInteger(1, range->first);
        keys->bindInteger(2, range->last);
    }
    return keys->forEachRow([&onKey](const Statement& row) { onKey(row.utf8(0)); });
}

// A helper connection's part, run on its own thread.
CollectedKeys collectPart(Database& helper, const KeyFilterFactory& makeFilter, RowRange range)
{
    CollectedKeys found;
    if (Status s = addFilter(helper, makeFilter); !s) {
        found.status = s;
        return found;
    }
    // A writer waiting to commit keeps new readers out while the main
    // connection's transaction keeps the writer waiting, so a helper that meets a
    // lock gives its part back at once rather than wait for nothing.
    helper.setBusyTimeout(0);
    found.status = scanPart(helper, range, [&found](QByteArrayView key) {
        found.bytes.append(key.data(), key.size());
        found.ends.push_back(found.bytes.size());
    });
    return found;
}

bool hasColumnNamedRowid(Database& db)
{
    auto columns = db.prepare(u"PRAGMA table_info(occult)");
    if (!columns)
        return true;
    while (columns->step() == Statement::Step::Row) {
        if (columns->text(1).value_or(QString()).compare(u"rowid", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The table's rowids cut into at most `parts` ranges of equal width, in record
// order; none where the parts cannot be read apart: a table without rowids, or
// whose column of that name hides them, an empty table, or a WAL file, whose
// readers do not hold a writer off. Called inside the read transaction, whose
// lock it takes.
std::vector<RowRange> splitByRowid(Database& db, int parts)
{
    if (parts < 2 || hasColumnNamedRowid(db))
        return {};
    // Two subqueries: SQLite finds a lone min() or max() at the end of the tree,
    // but scans the whole table for the two together.
    auto bounds =
        db.prepare(u"SELECT (SELECT min(rowid) FROM occult), (SELECT max(rowid) FROM occult)");
    if (!bounds || bounds->step() != Statement::Step::Row || bounds->isNull(0))
        return {};
    const qint64 low = bounds->integer(0);
    const qint64 high = bounds->integer(1);
    auto journal = db.prepare(u"PRAGMA journal_mode");
    if (!journal || journal->step() != Statement::Step::Row ||
        journal->text(0).value_or(QString()).compare(u"wal", Qt::CaseInsensitive) == 0)
        return {};

    // In unsigned offsets from the lowest rowid: the rowids may span the whole
    // 64-bit range.
    const quint64 lastOffset = quint64(high) - quint64(low);
    const quint64 width = lastOffset / quint64(parts) + 1;
    std::vector<RowRange> ranges;
    for (quint64 offset = 0;; offset += width) {
        const quint64 end = lastOffset - offset < width - 1 ? lastOffset : offset + width - 1;
        ranges.push_back({qint64(quint64(low) + offset), qint64(quint64(low) + end)});
        if (end == lastOffset)
            break;
    }
    return ranges;
}

} // namespace

int keyScanParts(qint64 fileBytes, int cores)
{
    return int(
        std::clamp<qint64>(std::min<qint64>(cores, fileBytes / kBytesPerPart), 1, kMostParts));
}

Status scanMatchingKeys(const QString& path, KeyMatcher::Mode mode,
                        const QString& loweredTermOrPattern, int parts,
                        const std::function<void(QByteArrayView)>& onKey)
{
    return scanKeys(
        path,
        [mode, &loweredTermOrPattern]() -> std::function<bool(QByteArrayView)> {
            return [matcher = KeyMatcher(mode, loweredTermOrPattern)](QByteArrayView key) mutable {
                return matcher.matches(key);
            };
        },
        parts, onKey);
}

Status scanKeys(const QString& path, const KeyFilterFactory& makeFilter, int parts,
                const std::function<void(QByteArrayView)>& onKey)
{
    // The helpers' connections are opened while this one is, so that their key
    // derivations run side by side.
    std::vector<std::future<Outcome<Database>>> opening;
    for (int i = 1; i < parts; ++i)
        opening.push_back(std::async(std::launch::async, [&path] {
            return Database::open(path, Database::Access::ReadOnly);
        }));
    auto db = Database::open(path, Database::Access::ReadOnly);
    std::vector<Database> helpers;
    for (auto& connection : opening) {
        if (auto opened = connection.get())
            helpers.push_back(std::move(*opened));
    }
    if (!db)
        return Status::failure(db.error());
    if (Status s = addFilter(*db, makeFilter); !s)
        return s;

    // This connection's read transaction spans every part: while it holds the
    // file's shared lock no writer can commit, so all parts read one state of it.
    // It only reads, and ends rolled back.
    const Transaction reading(*db);
    if (!reading.begun())
        return reading.begun();
    const std::vector<RowRange> ranges = splitByRowid(*db, 1 + int(helpers.size()));
    if (ranges.size() < 2)
        return scanPart(*db, std::nullopt, onKey);

    std::vector<std::future<CollectedKeys>> collecting;
    for (size_t i = 1; i < ranges.size(); ++i) {
        collecting.push_back(std::async(std::launch::async, collectPart, std::ref(helpers[i - 1]),
                                        std::cref(makeFilter), ranges[i]));
    }
    Status scanned = scanPart(*db, ranges[0], onKey);
    for (size_t i = 1; scanned && i < ranges.size(); ++i) {
        const CollectedKeys found = collecting[i - 1].get();
        if (!found.status) {
            // A helper that failed (its own lock refused, say) leaves its part to
            // this connection, which still reads the same state of the file.
            scanned = scanPart(*db, ranges[i], onKey);
            continue;
        }
        qsizetype start = 0;
        for (const qsizetype end : found.ends) {
            onKey(QByteArrayView(found.bytes.constData() + start, end - start));
            start = end;
        }
    }
    // Any helper still running is waited for by its future before the
    // connections close.
    collecting.clear();
    return scanned;
}

} // namespace lexivane
