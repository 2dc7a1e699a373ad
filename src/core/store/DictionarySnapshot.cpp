#include "DictionarySnapshot.h"

#include "SharedConnection.h"
#include "Utf8Text.h"

#include <limits>

namespace lexivane {

DictionarySnapshot::DictionarySnapshot() : keyStarts_{0} {}

DictionarySnapshot::DictionarySnapshot(std::shared_ptr<SharedConnection> links)
    : keyStarts_{0}, links_(std::move(links))
{
}

DictionarySnapshot::~DictionarySnapshot() = default;

QString DictionarySnapshot::key(qsizetype i) const
{
    return textFromUtf8(keyUtf8(i));
}

std::optional<qint64> DictionarySnapshot::rowid(qsizetype i) const
{
    if (!hasRowids_)
        return std::nullopt;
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
    return links_->link(rowid(i), keyUtf8(i));
}

void DictionarySnapshot::forEachLink(
    const std::function<void(qsizetype, std::optional<QString>)>& visit) const
{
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
            while (next < size() && *this->rowid(next) < rowid)
                missed.push_back(next++);
            if (next == size() || *this->rowid(next) != rowid)
                return;
            if (row.utf8OrNull(1) != std::optional<QByteArrayView>(keyUtf8(next))) {
                missed.push_back(next++);
                return;
            }
            const std::optional<QByteArrayView> link = row.utf8OrNull(2);
            visit(next++, link ? std::optional<QString>(textFromUtf8(*link)) : std::nullopt);
        });
    });
    while (next < size())
        missed.push_back(next++);
    for (const qsizetype i : missed)
        visit(i, link(i));
}

bool DictionarySnapshot::append(QByteArrayView keyUtf8, std::optional<qint64> rowid)
{
    const qsizetype row = size();
    if (qsizetype(keys_.size()) + keyUtf8.size() + row + 1 > kMaxKeyBytes)
        return false;
    keys_.insert(keys_.end(), keyUtf8.begin(), keyUtf8.end());
    keyStarts_.push_back(quint32(keys_.size()));
    if (!rowid) {
        hasRowids_ = false;
        return true;
    }
    const bool fits = *rowid >= 0 && *rowid <= std::numeric_limits<quint32>::max();
    if (!fits && !wide_) {
        wideRowids_.assign(rowids_.begin(), rowids_.end());
        rowids_ = {};
        wide_ = true;
    }
    if (wide_)
        wideRowids_.push_back(*rowid);
    else
        rowids_.push_back(quint32(*rowid));
    rowidsFollowRows_ = rowidsFollowRows_ && *rowid == row + 1;
    return true;
}

void DictionarySnapshot::squeeze()
{
    if (rowidsFollowRows_ || !hasRowids_) {
        rowids_ = {};
        wideRowids_ = {};
    }
    keys_.shrink_to_fit();
    keyStarts_.shrink_to_fit();
    rowids_.shrink_to_fit();
    wideRowids_.shrink_to_fit();
}

std::size_t DictionarySnapshot::memoryBytes() const
{
    return keys_.capacity() + (keyStarts_.capacity() + rowids_.capacity()) * sizeof(quint32) +
           wideRowids_.capacity() * sizeof(qint64);
}

} // namespace lexivane
