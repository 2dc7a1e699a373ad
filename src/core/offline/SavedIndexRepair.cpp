#include "PageText.h"
#include "SavedFolder.h"
#include "SavedIndexInternals.h"
#include "core/store/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace lexivane {

namespace {

// The revision a compaction left the full-text index at.
constexpr char kCompactedAtKey[] = "compacted_at";

// Whatever lies in the full-text index's place: its folder, or a file or link.
void removeFullText(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.isDir() && !entry.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void removeDatabaseFiles(const QString& path)
{
    for (const char16_t* suffix : {u"", u"-journal", u"-wal", u"-shm"})
        QFile::remove(path + QStringView(suffix));
}

} // namespace

Outcome<SavedIndexWriter> SavedIndexWriter::open(const QString& folder,
                                                 const EntriesSource& entries)
{
    using Result = Outcome<SavedIndexWriter>;
    if (Status made = makePrivateFolder(folder); !made)
        return Result::failure(made.error());
    const QString fullTextPath = folder + u'/' + QStringView(kFullTextFolderName);

    QString damage;
    auto db = openTable(folder);
    if (!db) {
        // A folder that takes no write, or an index another program is writing, is
        // not damage: what is there stays, and the reason is given by its cause.
        if (const QString problem = folderWriteProblem(folder); !problem.isEmpty())
            return Result::failure(problem);
        if (db.error().contains(u"locked"))
            return Result::failure(db.error());
        damage = db.error();
        removeDatabaseFiles(folder + u'/' + QStringView(kIndexFileName));
        removeFullText(fullTextPath);
        db = openTable(folder);
        if (!db)
            return Result::failure(db.error());
    }

    auto fullText = std::make_unique<FullText>();
    auto writable = std::make_unique<Writable>();
    bool fullTextLost = false;
    // Xapian takes a file in the folder's place for a stub naming other databases.
    const QFileInfo fullTextEntry(fullTextPath);
    if (fullTextEntry.isSymLink() || (fullTextEntry.exists() && !fullTextEntry.isDir())) {
        if (damage.isEmpty())
            damage = QStringLiteral("a file took the place of the full-text index");
        fullTextLost = true;
        removeFullText(fullTextPath);
    }
    const auto openWriter = [&] {
        writable->writer = Xapian::WritableDatabase(utf8(fullTextPath), Xapian::DB_CREATE_OR_OPEN);
        fullText->reader = writable->writer;
    };
    try {
        openWriter();
    } catch (const Xapian::DatabaseLockError& error) {
        // Xapian says "locked" also when it cannot make its lock file.
        const QString problem =
            folderWriteProblem(QFileInfo(fullTextPath).isDir() ? fullTextPath : folder);
        if (!problem.isEmpty())
            return Result::failure(problem);
        return Result::failure(QStringLiteral("the saved pages are in use by another program (%1)")
                                   .arg(fromUtf8(error.get_msg())));
    } catch (const Xapian::Error& error) {
        if (damage.isEmpty())
            damage = reasonOf(error);
        fullTextLost = true;
        removeFullText(fullTextPath);
        try {
            openWriter();
        } catch (const Xapian::Error& again) {
            return Result::failure(reasonOf(again));
        }
    }
    mendPrivate(fullTextPath);

    SavedIndexWriter index(folder, std::move(*db), std::move(fullText), std::move(writable));
    if (!damage.isEmpty() && !fullTextLost) {
        // The table was lost: only the files themselves say what was saved.
        if (damage == QStringView(kOtherKind))
            qCWarning(lcSavedIndex).noquote()
                << "the saved pages' index was of another kind and was rebuilt";
        else
            qCWarning(lcSavedIndex).noquote()
                << "The index of the saved pages was damaged and is rebuilt from the saved files:"
                << damage;
        if (const auto takenIn = index.rebuildFromFiles(entries, copyNamesIn(folder)); !takenIn)
            return Result::failure(takenIn.error());
        return index;
    }
    // Copies the index does not list (it was emptied, lost, or a page was placed
    // but not indexed) are taken in again rather than forgotten: the table and the
    // full-text index both, so what follows finds them matching.
    if (const QStringList unlisted = index.unlistedCopies(); !unlisted.isEmpty()) {
        const auto takenIn = index.rebuildFromFiles(entries, unlisted);
        if (!takenIn)
            return Result::failure(takenIn.error());
        if (*takenIn > 0)
            qCWarning(lcSavedIndex).noquote()
                << *takenIn << "saved copies were missing from the index and were taken in again";
    }
    // The full-text index is made again from the table when it was lost or when a
    // write was cut off between the two.
    auto rows = index.db_.prepare(u"SELECT count(*) FROM saved_pages");
    const qint64 rowCount = rows && rows->step() == Statement::Step::Row ? rows->integer(0) : -1;
    rows = Outcome<Statement>::failure({});
    if (fullTextLost || rowCount != qint64(index.fullText_->reader.get_doccount())) {
        qCWarning(lcSavedIndex).noquote()
            << "The full-text index of the saved pages was damaged or incomplete and is rebuilt:"
            << (damage.isEmpty() ? QStringLiteral("it did not match the saved pages") : damage);
        if (Status s = index.rebuildFullText(); !s)
            return Result::failure(s.error());
    }
    return index;
}

QStringList SavedIndexWriter::unlistedCopies()
{
    QSet<QString> listed;
    auto rows = db_.prepare(u"SELECT address FROM saved_pages");
    if (!rows)
        return {};
    (void)rows->forEachRow([&](const Statement& row) {
        listed.insert(savedFileName(row.text(0).value_or(QString())));
    });
    QStringList unlisted = copyNamesIn(folder_);
    unlisted.removeIf([&](const QString& name) { return listed.contains(name); });
    return unlisted;
}

Status SavedIndexWriter::compact()
{
    const QString path = folder_ + u'/' + QStringView(kFullTextFolderName);
    const QString compacted = path + u".compacted";
    const QString old = path + u".old";
    QDir(compacted).removeRecursively();
    QDir(old).removeRecursively();
    try {
        writable_->writer.commit();
        writable_->writer.compact(utf8(compacted), Xapian::DBCOMPACT_NO_RENUMBER);
        writable_->writer.close();
    } catch (const Xapian::Error& error) {
        QDir(compacted).removeRecursively();
        return Status::failure(reasonOf(error));
    }
    // The writer is closed while the folders change places; whatever happens, it
    // opens again on a whole index.
    const bool swapped = QDir().rename(path, old) && QDir().rename(compacted, path);
    if (!swapped && !QFileInfo::exists(path))
        QDir().rename(old, path);
    QDir(old).removeRecursively();
    QDir(compacted).removeRecursively();
    try {
        writable_->writer = Xapian::WritableDatabase(utf8(path), Xapian::DB_CREATE_OR_OPEN);
        fullText_->reader = writable_->writer;
        writable_->writer.set_metadata(kCompactedAtKey,
                                       std::to_string(writable_->writer.get_revision() + 1));
        writable_->writer.commit();
    } catch (const Xapian::Error& error) {
        return Status::failure(reasonOf(error));
    }
    mendPrivate(path);
    return swapped
               ? Status::ok()
               : Status::failure(QStringLiteral("the compacted index could not be put in place"));
}

qint64 SavedIndexWriter::commitsSinceCompaction() const
{
    try {
        const std::string at = fullText_->reader.get_metadata(kCompactedAtKey);
        return qint64(fullText_->reader.get_revision()) - (at.empty() ? 0 : std::stoll(at));
    } catch (const std::exception&) {
        return 0;
    } catch (const Xapian::Error&) {
        return 0;
    }
}

Status SavedIndexWriter::rebuildFullText()
{
    if (Status s = fullTextChange([this] { deleteEveryDocument(writable_->writer); }); !s)
        return s;
    auto rows = db_.prepare(u"SELECT address, keywords, title, text FROM saved_pages");
    if (!rows)
        return Status::failure(rows.error());
    Status indexed = Status::ok();
    const Status walked = rows->forEachRow([&](const Statement& row) {
        if (!indexed)
            return;
        SavedPage page;
        page.address = row.text(0).value_or(QString());
        page.keywords = keywordList(row.text(1));
        page.title = row.text(2).value_or(QString());
        page.text = row.text(3).value_or(QString());
        indexed = indexText(page);
    });
    if (!walked)
        return walked;
    if (!indexed)
        return indexed;
    return commit();
}

Outcome<int> SavedIndexWriter::rebuildFromFiles(const EntriesSource& entries,
                                                const QStringList& names)
{
    if (names.isEmpty())
        return 0;
    int takenIn = 0;
    // The files are named by a hash of their address: the dictionary's addresses
    // give each file its address and keywords back.
    QHash<QString, QString> addressOfFile;
    QHash<QString, QStringList> keywordsOf;
    for (const EntryAddress& entry : entries ? entries() : QList<EntryAddress>()) {
        const QString name = savedFileName(entry.address);
        addressOfFile.insert(name, entry.address);
        keywordsOf[entry.address].append(entry.keyword);
    }
    for (const QString& name : names) {
        const QString path = folder_ + u'/' + name;
        const auto file = savedCopyFile(path);
        const auto bytes = file ? readSavedCopy(path) : Outcome<QByteArray>::failure(file.error());
        if (!bytes) {
            qCInfo(lcSavedIndex).noquote()
                << "not taken in as a saved copy:" << path << "-" << bytes.error();
            continue;
        }
        const auto text = readMhtml(*bytes);
        if (!text)
            continue;
        SavedPage page;
        // A file no dictionary address names was saved from the address it
        // records, unless a redirect took that page elsewhere: then no address
        // leads to it, and it is left as it is.
        page.address = addressOfFile.value(name);
        if (page.address.isEmpty() && savedFileName(text->address) == name)
            page.address = text->address;
        if (page.address.isEmpty())
            continue;
        page.keywords = keywordsOf.value(page.address);
        page.title = text->title;
        page.text = text->text;
        page.firstSentence = text->firstSentence;
        page.size = bytes->size();
        page.savedAt = file->modified;
        if (Status s = add(page, Commit::Later); !s)
            return Outcome<int>::failure(s.error());
        ++takenIn;
    }
    if (Status s = commit(); !s)
        return Outcome<int>::failure(s.error());
    return takenIn;
}

} // namespace lexivane
