/*
 * Builds and reads the packed keyword snapshot. append takes each record in order; appendKey
 * writes the lowered key and its NUL into lowered_, sets a capitals_ bit for each ASCII capital,
 * and keeps in otherKeys_ any key that Unicode lowering changed. Rowids are stored only when they
 * differ from row + 1, in 32 bits until one needs 64. keyUtf8 rebuilds a key from these parts.
 * link and forEachLink read Links through the shared connection by rowid, or by key when there are
 * no rowids. squeeze trims storage after building.
 */
#include "DictionarySnapshot.h"

#include "LowerCase.h"
#include "SharedConnection.h"
#include "Utf8Text.h"

#include <algorithm>
#include <limits>

namespace lexivane {

DictionarySnapshot::DictionarySnapshot() = default;

DictionarySnapshot::DictionarySnapshot(std::shared_ptr<SharedConnection> links)
    : links_(std::move(links))
{
}

DictionarySnapshot::~DictionarySnapshot() = default;

QByteArray DictionarySnapshot::keyUtf8(qsizetype i) const
{
    // otherKeys_ is filled in row order, so it stays sorted by row and a binary search finds a
    // row's kept key.
    const auto other = std::lower_bound(
        otherKeys_.begin(), otherKeys_.end(), quint32(i),
        [](const std::pair<quint32, QByteArray>& kept, quint32 row) { return kept.first < row; });
    if (other != otherKeys_.end() && other->first == quint32(i))
        return other->second;
    // The length leaves out the NUL. Example: keys "Ab" and "c" give lowered_ "ab\0c\0" and
    // starts_ 0,3,5; key 0 is 3-1-0 = 2 bytes, and the bit for byte 0 turns 'a' back into 'A'.
    const qsizetype start = starts_[i];
    QByteArray key(lowered_.constData() + start, starts_[i + 1] - 1 - start);
    for (qsizetype at = 0; at < key.size(); ++at) {
        if (wasCapital(start + at))
            key[at] = char(key[at] - ('a' - 'A'));
    }
    return key;
}

QString DictionarySnapshot::key(qsizetype i) const
{
    return textFromUtf8(keyUtf8(i));
}

std::optional<qint64> DictionarySnapshot::rowid(qsizetype i) const
{
    if (!hasRowids_)
        return std::nullopt;
    // With no stored rowids, row 0 has rowid 1, row 1 has rowid 2, and so on.
    if (rowidsFollowRows_)
        return qint64(i) + 1;
    if (wide_)
        return wideRowids_[size_t(i)];
    return qint64(rowids_[size_t(i)]);
}

std::optional<QString> DictionarySnapshot::link(qsizetype i) const
{
    if (!links_)
        return std::nullopt;
    // When there are no rowids, rowid gives nullopt and the connection looks the record up by key.
    return links_->link(rowid(i), keyUtf8(i));
}

void DictionarySnapshot::forEachLink(
    const std::function<void(qsizetype, std::optional<QString>)>& visit) const
{
    // With no rowids there is no order to pair with the scan, so each link is asked for on its
    // own.
    if (!links_ || !hasRowids_) {
        for (qsizetype i = 0; i < size(); ++i)
            visit(i, link(i));
        return;
    }
    // Both the file's scan and the snapshot run in rowid order: one pass pairs them.
    // A record no longer found as it was is looked up on its own afterwards.
    std::vector<qsizetype> missed;
    qsizetype next = 0;
    links_->use([&](Database& db) {
        auto statement = db.prepare(u"SELECT _rowid_, Key, Link FROM occult NOT INDEXED");
        if (!statement)
            return;
        (void)statement->forEachRow([&](const Statement& row) {
            const qint64 rowid = row.integer(0);
            // Snapshot rows whose rowid the scan has passed were not met at that rowid, so they
            // are set aside for a lookup of their own.
            while (next < size() && *this->rowid(next) < rowid)
                missed.push_back(next++);
            // A file row that no snapshot row has is skipped.
            if (next == size() || *this->rowid(next) != rowid)
                return;
            // The same rowid with a different Key is a different record, so this row is set aside
            // too.
            if (row.utf8OrNull(1) != std::optional<QByteArrayView>(keyUtf8(next))) {
                missed.push_back(next++);
                return;
            }
            const std::optional<QByteArrayView> link = row.utf8OrNull(2);
            visit(next++, link ? std::optional<QString>(textFromUtf8(*link)) : std::nullopt);
        });
    });
    // Rows beyond the last row scanned, or every row when the statement could not be prepared.
    while (next < size())
        missed.push_back(next++);
    // Set-aside rows are looked up one by one, after the scan has finished.
    for (const qsizetype i : missed)
        visit(i, link(i));
}

bool DictionarySnapshot::append(QByteArrayView keyUtf8, std::optional<qint64> rowid)
{
    const qsizetype row = size();
    if (!appendKey(keyUtf8))
        return false;
    // A single record without a rowid turns rowids off for the whole snapshot; squeeze then frees
    // them.
    if (!rowid) {
        hasRowids_ = false;
        return true;
    }
    // Example: rowids 1, 2, 3 for rows 0, 1, 2 store nothing.
    if (rowidsFollowRows_ && *rowid == row + 1)
        return true;
    if (rowidsFollowRows_) {
        // The first rowid that is not its row + 1: those before it are written now.
        rowidsFollowRows_ = false;
        // Example: rows 0 and 1 had rowids 1 and 2 and row 2 has 5; rowids_ becomes 1, 2 here, and
        // 5 is pushed below.
        for (qsizetype before = 0; before < row; ++before)
            rowids_.push_back(quint32(before + 1));
    }
    const bool fits = *rowid >= 0 && *rowid <= std::numeric_limits<quint32>::max();
    // The switch to 64 bits happens once and copies the rowids kept so far. After it, every rowid
    // goes to wideRowids_.
    if (!fits && !wide_) {
        wideRowids_.assign(rowids_.begin(), rowids_.end());
        rowids_ = {};
        wide_ = true;
    }
    if (wide_)
        wideRowids_.push_back(*rowid);
    else
        rowids_.push_back(quint32(*rowid));
    return true;
}

bool DictionarySnapshot::appendKey(QByteArrayView keyUtf8)
{
    const qsizetype start = lowered_.size();
    // ASCII, nearly every key, is lowered and its capitals marked in one pass.
    if (start + keyUtf8.size() + 1 > kMaxKeyBytes)
        return false;
    // The +1 is room for the NUL. resize zero-fills the new capitals_ words, so stale bits are
    // never read.
    lowered_.resize(start + keyUtf8.size() + 1);
    capitals_.resize((size_t(lowered_.size()) + 63) / 64);
    char* target = lowered_.data() + start;
    qsizetype at = 0;
    for (; at < keyUtf8.size(); ++at) {
        const char c = keyUtf8[at];
        if (!isAscii(c))
            break;
        if (c >= 'A' && c <= 'Z') {
            target[at] = char(c + ('a' - 'A'));
            capitals_[size_t(start + at) / 64] |= quint64(1) << ((start + at) % 64);
        } else {
            target[at] = c;
        }
    }
    if (at < keyUtf8.size()) {
        // Not ASCII: the whole key is lowered as Unicode text, and kept aside as it
        // was where that changed more than ASCII capitals.
        for (qsizetype marked = start; marked < start + at; ++marked)
            capitals_[size_t(marked) / 64] &= ~(quint64(1) << (marked % 64));
        lowered_.truncate(start);
        appendLowered(keyUtf8, lowered_);
        lowered_.append('\0');
        if (lowered_.size() > kMaxKeyBytes) {
            lowered_.truncate(start);
            return false;
        }
        // Resized again because the Unicode form may differ in length from the bytes reserved
        // above.
        capitals_.resize((size_t(lowered_.size()) + 63) / 64);
        // Example: "Émile" lowers to "émile", which differs, so the original is kept. "émile"
        // lowers to itself, so nothing is kept.
        if (QByteArrayView(lowered_.constData() + start, lowered_.size() - 1 - start) != keyUtf8)
            otherKeys_.emplace_back(quint32(size()), keyUtf8.toByteArray());
    } else {
        target[at] = '\0';
    }
    // The end of this key is the start of the next one, which is why size() is starts_.size() - 1.
    starts_.push_back(quint32(lowered_.size()));
    return true;
}

void DictionarySnapshot::squeeze()
{
    // Without rowids, the vectors filled before the first missing rowid are no longer needed.
    if (!hasRowids_) {
        rowids_ = {};
        wideRowids_ = {};
    }
    lowered_.squeeze();
    starts_.squeeze();
    capitals_.shrink_to_fit();
    otherKeys_.shrink_to_fit();
    rowids_.shrink_to_fit();
    wideRowids_.shrink_to_fit();
}

std::size_t DictionarySnapshot::memoryBytes() const
{
    // Counted by capacity, so memory that was reserved but is unused is included.
    std::size_t others = otherKeys_.capacity() * sizeof(otherKeys_[0]);
    for (const auto& [row, key] : otherKeys_)
        others += std::size_t(key.capacity());
    return std::size_t(lowered_.capacity()) +
           (std::size_t(starts_.capacity()) + rowids_.capacity()) * sizeof(quint32) +
           (capitals_.capacity() + wideRowids_.capacity()) * sizeof(quint64) + others;
}

} // namespace lexivane
