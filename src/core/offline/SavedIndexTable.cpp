#include "FirstSentence.h"
#include "PageText.h"
#include "SavedFolder.h"
#include "SavedIndexInternals.h"
#include "core/store/PrivateFiles.h"

#include <QDir>
#include <QFile>

Q_LOGGING_CATEGORY(lcSavedIndex, "lexivane.offline.index", QtInfoMsg)

namespace lexivane {

namespace {

// Version 2 of the table; a file that has none of it is made afresh. A NULL
// first sentence is one not known yet: the copy was saved before version 2.
constexpr char kCreateTable[] = "CREATE TABLE IF NOT EXISTS saved_pages ("
                                " address TEXT PRIMARY KEY NOT NULL,"
                                " file TEXT NOT NULL,"
                                " keywords TEXT NOT NULL,"
                                " title TEXT NOT NULL,"
                                " saved_at INTEGER NOT NULL,"
                                " size INTEGER NOT NULL,"
                                " text TEXT NOT NULL,"
                                " first_sentence TEXT)";

constexpr char16_t kVersion1Columns[] =
    u"SELECT address, file, keywords, title, saved_at, size, text FROM saved_pages LIMIT 0";
constexpr char16_t kEveryColumn[] = u"SELECT address, file, keywords, title, saved_at, size, "
                                    u"text, first_sentence FROM saved_pages LIMIT 0";

} // namespace

QStringList keywordList(const std::optional<QString>& stored)
{
    return stored && !stored->isEmpty() ? stored->split(u'\n') : QStringList();
}

// Keywords are kept one a line; a line break inside one would split it.
QString keywordText(const QStringList& keywords)
{
    QStringList lines;
    for (const QString& keyword : keywords)
        lines.append(QString(keyword).replace(u'\n', u' '));
    return lines.join(u'\n');
}

// The names in the folder that a copy can have, whatever lies under them.
QStringList copyNamesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([](const QString& name) { return !isSavedFileName(name); });
    return names;
}

SavedIndexReader::SavedIndexReader(QString folder, Database db, std::unique_ptr<FullText> fullText)
    : folder_(std::move(folder)), db_(std::move(db)), fullText_(std::move(fullText))
{
}

SavedIndexReader::SavedIndexReader(SavedIndexReader&&) noexcept = default;
SavedIndexReader& SavedIndexReader::operator=(SavedIndexReader&&) noexcept = default;
SavedIndexReader::~SavedIndexReader() = default;

SavedIndexWriter::SavedIndexWriter(QString folder, Database db, std::unique_ptr<FullText> fullText,
                                   std::unique_ptr<Writable> writable)
    : SavedIndexReader(std::move(folder), std::move(db), std::move(fullText)),
      writable_(std::move(writable))
{
}

SavedIndexWriter::SavedIndexWriter(SavedIndexWriter&&) noexcept = default;
SavedIndexWriter& SavedIndexWriter::operator=(SavedIndexWriter&&) noexcept = default;
SavedIndexWriter::~SavedIndexWriter() = default;

Outcome<Database> SavedIndexReader::openTable(const QString& folder)
{
    auto db = Database::openUserFile(folder + u'/' + QStringView(kIndexFileName));
    if (!db)
        return db;
    // Readers keep reading while a page is written, and a write waits for no disk
    // flush: a copy lost to a power cut is fetched again.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                            kCreateTable, "SELECT count(*) FROM saved_pages"}) {
        if (Status s = db->exec(sql); !s)
            return Outcome<Database>::failure(s.error());
    }
    // A table of version 1 gains the first sentence of each copy; an earlier
    // program reads it still, and leaves the first sentences of what it saves NULL.
    if (db->prepare(kVersion1Columns) && !db->prepare(kEveryColumn)) {
        // Another connection to the index may have added it meanwhile.
        const Status added = db->exec("ALTER TABLE saved_pages ADD COLUMN first_sentence TEXT");
        if (!added && !db->prepare(kEveryColumn))
            return Outcome<Database>::failure(added.error());
    }
    // A table of the same name but other columns (another program's, or a later
    // layout) would fail at the first page saved.
    if (!db->prepare(kEveryColumn))
        return Outcome<Database>::failure(QString::fromUtf16(kOtherKind));
    return db;
}

Outcome<SavedIndexReader> SavedIndexReader::open(const QString& folder)
{
    if (Status made = makePrivateFolder(folder); !made)
        return Outcome<SavedIndexReader>::failure(made.error());
    auto db = openTable(folder);
    if (!db)
        return Outcome<SavedIndexReader>::failure(db.error());
    auto fullText = std::make_unique<FullText>();
    try {
        fullText->reader = Xapian::Database(utf8(folder + u'/' + QStringView(kFullTextFolderName)));
    } catch (const Xapian::Error& error) {
        return Outcome<SavedIndexReader>::failure(reasonOf(error));
    }
    return SavedIndexReader(folder, std::move(*db), std::move(fullText));
}

QString SavedIndexReader::filePathFor(const QString& address) const
{
    return folder_ + u'/' + savedFileName(address);
}

Status SavedIndexWriter::add(const SavedPage& page, Commit commit)
{
    SavedPage stored = page;
    auto earlier = db_.prepare(u"SELECT keywords FROM saved_pages WHERE address = ?");
    if (!earlier)
        return Status::failure(earlier.error());
    earlier->bindText(1, page.address);
    if (earlier->step() == Statement::Step::Row) {
        for (const QString& keyword : keywordList(earlier->text(0))) {
            if (!stored.keywords.contains(keyword))
                stored.keywords.append(keyword);
        }
    }
    earlier = Outcome<Statement>::failure({});

    auto insert = db_.prepare(u"INSERT OR REPLACE INTO saved_pages "
                              u"(address, file, keywords, title, saved_at, size, text, "
                              u"first_sentence) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert)
        return Status::failure(insert.error());
    insert->bindText(1, stored.address);
    insert->bindText(2, savedFileName(stored.address));
    insert->bindText(3, keywordText(stored.keywords));
    insert->bindText(4, stored.title.left(kMaxTitleChars));
    insert->bindInteger(5, stored.savedAt.toMSecsSinceEpoch());
    insert->bindInteger(6, stored.size);
    insert->bindText(7, stored.text.left(kMaxPageTextChars));
    insert->bindText(8, stored.firstSentence.left(kMaxFirstSentenceChars));
    if (insert->step() != Statement::Step::Done)
        return Status::failure(db_.lastError());

    if (Status s = indexText(stored); !s)
        return s;
    return commit == Commit::Now ? this->commit() : Status::ok();
}

Status SavedIndexWriter::dropEntry(const QString& address)
{
    auto drop = db_.prepare(u"DELETE FROM saved_pages WHERE address = ?");
    if (!drop)
        return Status::failure(drop.error());
    drop->bindText(1, address);
    if (drop->step() != Statement::Step::Done)
        return Status::failure(db_.lastError());
    return fullTextChange([&] {
        writable_->writer.delete_document(idTerm(savedFileName(address)));
        writable_->writer.commit();
    });
}

Status SavedIndexWriter::remove(const QString& address)
{
    QFile file(filePathFor(address));
    if (file.exists() && !file.remove())
        return Status::failure(file.errorString());
    return dropEntry(address);
}

Status SavedIndexWriter::removeAll()
{
    const QDir dir(folder_);
    QString failed;
    // Links and other odd files under a copy's name go as well (not their targets).
    for (const QString& name : dir.entryList(QDir::Files | QDir::System)) {
        if (isSavedFileName(name) || name.endsWith(u".part")) {
            QFile file(dir.filePath(name));
            if (!file.remove() && failed.isEmpty()) {
                failed = folderWriteProblem(folder_);
                if (failed.isEmpty())
                    failed = file.errorString();
            }
        }
    }
    if (Status s = db_.exec("DELETE FROM saved_pages"); !s)
        return s;
    if (Status s = fullTextChange([this] {
            deleteEveryDocument(writable_->writer);
            writable_->writer.commit();
        });
        !s)
        return s;
    if (!failed.isEmpty())
        return Status::failure(failed);
    return Status::ok();
}

void SavedIndexReader::forget(const QString&) {}

void SavedIndexWriter::forget(const QString& address)
{
    if (Status s = dropEntry(address); !s)
        qCWarning(lcSavedIndex) << "cannot forget a removed saved page:" << s.error();
}

bool SavedIndexReader::hasCopyFile(const QString& address)
{
    const QString path = filePathFor(address);
    const auto file = savedCopyFile(path);
    if (file)
        return true;
    if (file.error() != QStringView(kNoCopyFile))
        qCInfo(lcSavedIndex).noquote()
            << "not shown as a saved copy:" << path << "-" << file.error();
    forget(address);
    return false;
}

std::optional<SavedCopy> SavedIndexReader::copyFromRow(const Statement& row)
{
    // Columns: those of kCopyOfAddress.
    SavedCopy copy;
    copy.address = row.text(0).value_or(QString());
    copy.filePath = filePathFor(copy.address);
    copy.keywords = keywordList(row.text(1));
    copy.title = row.text(2).value_or(QString());
    copy.savedAt = QDateTime::fromMSecsSinceEpoch(row.integer(3), Qt::UTC);
    copy.size = row.integer(4);
    copy.firstSentence = row.text(5);
    // A file removed by hand is not saved any more; nor is one that something
    // else (a link, a folder) took the place of.
    if (!hasCopyFile(copy.address))
        return std::nullopt;
    return copy;
}

std::optional<SavedCopy> SavedIndexReader::find(const QString& address)
{
    auto row = db_.prepare(kCopyOfAddress);
    if (!row)
        return std::nullopt;
    row->bindText(1, address);
    if (row->step() != Statement::Step::Row)
        return std::nullopt;
    return copyFromRow(*row);
}

QHash<QString, QDateTime> SavedIndexReader::savedTimes()
{
    QHash<QString, QDateTime> times;
    auto rows = db_.prepare(u"SELECT address, saved_at FROM saved_pages");
    if (!rows)
        return times;
    (void)rows->forEachRow([&](const Statement& row) {
        times.insert(row.text(0).value_or(QString()),
                     QDateTime::fromMSecsSinceEpoch(row.integer(1), Qt::UTC));
    });
    rows = Outcome<Statement>::failure({});
    for (const QString& address : times.keys()) {
        if (!hasCopyFile(address))
            times.remove(address);
    }
    return times;
}

SavedSpace SavedIndexReader::space()
{
    // The index's entries whose copies are gone are forgotten first.
    (void)savedTimes();
    // Then every copy in the folder counts, those the index lacks included: they
    // take room as well, and removing the copies removes them too.
    SavedSpace space;
    for (const QString& name : copyNamesIn(folder_)) {
        if (const auto file = savedCopyFile(folder_ + u'/' + name)) {
            ++space.count;
            space.bytes += file->size;
        }
    }
    return space;
}

qint64 SavedIndexReader::count()
{
    auto rows = db_.prepare(u"SELECT count(*) FROM saved_pages");
    return rows && rows->step() == Statement::Step::Row ? rows->integer(0) : 0;
}

QHash<QString, QString> SavedIndexReader::firstSentences()
{
    QHash<QString, QString> sentences;
    auto rows = db_.prepare(u"SELECT address, first_sentence FROM saved_pages "
                            u"WHERE first_sentence IS NOT NULL AND first_sentence <> ''");
    if (!rows)
        return sentences;
    (void)rows->forEachRow([&](const Statement& row) {
        sentences.insert(row.text(0).value_or(QString()), row.text(1).value_or(QString()));
    });
    return sentences;
}

Status SavedIndexWriter::setFirstSentence(const QString& address, const QString& sentence)
{
    auto update = db_.prepare(u"UPDATE saved_pages SET first_sentence = ? WHERE address = ?");
    if (!update)
        return Status::failure(update.error());
    update->bindText(1, sentence.left(kMaxFirstSentenceChars));
    update->bindText(2, address);
    if (update->step() != Statement::Step::Done)
        return Status::failure(db_.lastError());
    return Status::ok();
}

Outcome<SavedSearchResult> SavedIndexReader::newestFirst(int first, int count)
{
    SavedSearchResult result;
    result.first = first;
    // One row past the page tells whether more follow.
    auto rows = db_.prepare(
        u"SELECT address FROM saved_pages ORDER BY saved_at DESC, address LIMIT ? OFFSET ?");
    if (!rows)
        return Outcome<SavedSearchResult>::failure(rows.error());
    rows->bindInteger(1, qint64(count) + 1);
    rows->bindInteger(2, first);
    QStringList addresses;
    const Status read = rows->forEachRow(
        [&](const Statement& row) { addresses.append(row.text(0).value_or(QString())); });
    if (!read)
        return Outcome<SavedSearchResult>::failure(read.error());
    rows = Outcome<Statement>::failure({});
    result.more = addresses.size() > count;
    addresses = addresses.mid(0, count);
    // Read once the statement is done: a copy whose file is gone is forgotten by
    // a write, and left out.
    for (const QString& address : addresses) {
        if (auto copy = find(address))
            result.hits.append({std::move(*copy), {}});
    }
    return result;
}

} // namespace lexivane
