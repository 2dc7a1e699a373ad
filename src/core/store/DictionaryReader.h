#pragma once

#include "Database.h"
#include "DictionarySnapshot.h"

#include <memory>

namespace lexivane {

class SharedConnection;

// Reads the dictionary's keywords for the lookup commands. It keeps one keyed
// connection and the last snapshot, and reads the file again whenever it has
// changed since (another connection committed, or the file was replaced or
// rewritten), so every command sees the file as it is now without paying for the
// key derivation and the decryption of an unchanged file each time. The snapshots
// read their links through the same connection, and keep it open for as long as
// they live: a snapshot of a file since replaced still reads the file it was made
// from.
class DictionaryReader
{
public:
    explicit DictionaryReader(QString path);
    ~DictionaryReader();

    Outcome<std::shared_ptr<const DictionarySnapshot>> current();
    const QString& path() const { return path_; }

    // One full read, with no reuse; the snapshot reads its links through db.
    static Outcome<std::shared_ptr<const DictionarySnapshot>>
    readAll(std::shared_ptr<SharedConnection> db);

private:
    struct FileIdentity
    {
        quint64 device = 0, inode = 0;
        qint64 size = -1, modifiedNs = -1;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };
    static std::optional<FileIdentity> identify(const QString& path);

    QString path_;
    std::shared_ptr<SharedConnection> db_;
    FileIdentity identity_;
    std::optional<qint64> dataVersion_;
    std::shared_ptr<const DictionarySnapshot> snapshot_;
};

} // namespace lexivane
