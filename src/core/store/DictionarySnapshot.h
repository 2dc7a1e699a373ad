#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lexivane {

class SharedConnection;

// The keywords of a dictionary in record order, kept once, in the form matching
// compares them in: lower-cased UTF-8 packed into one buffer, each key followed by
// a NUL. A key as the file holds it is made again from that form: a bit for each
// byte marks the ASCII letters that were capitals, and the few keys that Unicode
// lower-casing changed otherwise are kept as they were beside it. Links are not
// kept: a record's Link is read from the file it was made from when it is asked for,
// by the record's rowid. Records whose Key is null are left out: they are never
// listed and never match.
class DictionarySnapshot
{
public:
    // The lower-cased keys with their separators stay within 2 GiB, so that 32-bit
    // offsets reach every key here and in the copy without accents made from them.
    static constexpr qsizetype kMaxKeyBytes = 0x7FFF'FFFF;

    // Without a file: every link is null.
    DictionarySnapshot();
    explicit DictionarySnapshot(std::shared_ptr<SharedConnection> links);
    ~DictionarySnapshot();

    qsizetype size() const { return starts_.size() - 1; }
    // The key as the file holds it (UTF-8).
    QByteArray keyUtf8(qsizetype i) const;
    QString key(qsizetype i) const;
    // The keys lower-cased and packed, each followed by a NUL; key i starts at
    // loweredStarts()[i].
    const QByteArray& loweredText() const { return lowered_; }
    const QList<quint32>& loweredStarts() const { return starts_; }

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
    bool appendKey(QByteArrayView keyUtf8);
    bool wasCapital(qsizetype byte) const
    {
        return (capitals_[size_t(byte) / 64] >> (byte % 64)) & 1U;
    }

    QByteArray lowered_;
    QList<quint32> starts_{0};
    // One bit for each byte of lowered_: set where the key had an ASCII capital.
    std::vector<quint64> capitals_;
    // The keys, by row, that their lower-cased form and capitals_ do not give back.
    std::vector<std::pair<quint32, QByteArray>> otherKeys_;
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
