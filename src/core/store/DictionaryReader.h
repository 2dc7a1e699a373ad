#pragma once

#include "Database.h"
#include "DictionarySnapshot.h"

#include <memory>

namespace lexivane {

// Reads the dictionary's keywords and links for the lookup commands. It keeps one
// keyed connection and the last snapshot, and reads the file again whenever it has
// changed since (another connection committed, or the file was replaced or
// rewritten), so every command sees the file as it is now without paying for the
// key derivation and the decryption of an unchanged file each time.
class DictionaryReader
{
public:
    explicit DictionaryReader(QString path);

    Outcome<std::shared_ptr<const DictionarySnapshot>> current();
    const QString& path() const { return path_; }

    enum class Links
    {
        Read,
        Skip
    };
    // One full read, with no reuse. Skipping the links saves memory where only the
    // keywords are wanted.
    static Outcome<std::shared_ptr<const DictionarySnapshot>> readAll(Database& db,
                                                                      Links links = Links::Read);

private:
    struct FileIdentity
    {
        quint64 device = 0, inode = 0;
        qint64 size = -1, modifiedNs = -1;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };
    static std::optional<FileIdentity> identify(const QString& path);

    QString path_;
    std::optional<Database> db_;
    FileIdentity identity_;
    std::optional<qint64> dataVersion_;
    std::shared_ptr<const DictionarySnapshot> snapshot_;
};

} // namespace lexivane
