#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lexivane {

class SharedConnection;

// The keywords of a dictionary in record order, kept as the file holds them (UTF-8)
// in one large buffer, so that a million entries stay small and are quick to read.
// Links are not kept: a record's Link is read from the file it was made from when it
// is asked for, by the record's rowid. Records whose Key is null are left out: they
// are never listed and never match.
class DictionarySnapshot
{
public:
    // The keys of all records, with a byte more for each, stay within 2 GiB, so that
    // 32-bit offsets reach every key here and in the lower-cased copy made for
    // matching (lower-casing makes a key at most half again as long).
    static constexpr qsizetype kMaxKeyBytes = 0x7FFF'FFFF;

    // Without a file: every link is null.
    DictionarySnapshot();
    explicit DictionarySnapshot(std::shared_ptr<SharedConnection> links);
    ~DictionarySnapshot();

    qsizetype size() const { return qsizetype(keyStarts_.size()) - 1; }
    QByteArrayView keyUtf8(qsizetype i) const
    {
        const quint32 start = keyStarts_[size_t(i)];
        return QByteArrayView(keys_.data() + start, keyStarts_[size_t(i) + 1] - start);
    }
    QString key(qsizetype i) const;
    // The record's Link; nullopt when it holds no value. Safe from any thread.
    std::optional<QString> link(qsizetype i) const;
    // Every record's Link, read in one pass over the file, in record order but for
    // records the file no longer holds as they were, which come last. visit must not
    // ask the snapshot for a link itself.
    void forEachLink(const std::function<void(qsizetype, std::optional<QString>)>& visit) const;

    // Building: one call per record with a non-null Key, in record order (rowids
    // rising); nullopt for a table without rowids, whose links are found by Key.
    // False, and nothing added, when the keys would grow past kMaxKeyBytes.
    [[nodiscard]] bool append(QByteArrayView keyUtf8, std::optional<qint64> rowid);
    void squeeze();

    std::size_t memoryBytes() const;

private:
    std::optional<qint64> rowid(qsizetype i) const;

    std::vector<char> keys_;
    std::vector<quint32> keyStarts_;
    // Each record's rowid. Kept in 32 bits while they fit, in 64 only once one does
    // not; neither when every rowid is its row + 1 (a file never deleted from).
    std::vector<quint32> rowids_;
    std::vector<qint64> wideRowids_;
    bool wide_ = false;
    bool rowidsFollowRows_ = true;
    bool hasRowids_ = true;
    std::shared_ptr<SharedConnection> links_;
};

} // namespace lexivane
