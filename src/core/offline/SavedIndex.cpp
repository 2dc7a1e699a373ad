#include "SavedIndex.h"

#include "CachingStemmer.h"
#include "MarkingStemmer.h"
#include "PageText.h"
#include "SavedFolder.h"
#include "SavedSearchQuery.h"
#include "core/store/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <set>
#include <string_view>
#include <xapian.h>

Q_LOGGING_CATEGORY(lcSavedIndex, "lexivane.offline.index", QtInfoMsg)

namespace lexivane {

namespace {

// Version 1 of the table; a file that has none of it is made afresh.
constexpr char kCreateTable[] = "CREATE TABLE IF NOT EXISTS saved_pages ("
                                " address TEXT PRIMARY KEY NOT NULL,"
                                " file TEXT NOT NULL,"
                                " keywords TEXT NOT NULL,"
                                " title TEXT NOT NULL,"
                                " saved_at INTEGER NOT NULL,"
                                " size INTEGER NOT NULL,"
                                " text TEXT NOT NULL)";

constexpr char16_t kEveryColumn[] =
    u"SELECT address, file, keywords, title, saved_at, size, text FROM saved_pages LIMIT 0";
constexpr char16_t kOtherKind[] = u"the index is of another kind";

constexpr char kStemmerLanguage[] = "english";
constexpr size_t kSnippetBytes = 240;
constexpr Xapian::termpos kFieldGap = 100;
// The revision a compaction left the full-text index at.
constexpr char kCompactedAtKey[] = "compacted_at";

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The term that names one page's document: its file name without the suffix.
std::string idTerm(const QString& fileName)
{
    return 'Q' + utf8(QFileInfo(fileName).completeBaseName());
}

QString reasonOf(const Xapian::Error& error)
{
    return QStringLiteral("the full-text index cannot be used (%1)")
        .arg(fromUtf8(error.get_description()));
}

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

// Runs a change to the full-text index: Xapian's error becomes the reason.
template <typename Change> Status fullTextChange(Change&& change)
{
    try {
        change();
    } catch (const Xapian::Error& error) {
        return Status::failure(reasonOf(error));
    }
    return Status::ok();
}

// Document by document, so that a reader open meanwhile sees an empty index
// rather than a vanished one.
void deleteEveryDocument(Xapian::WritableDatabase& writer)
{
    std::vector<Xapian::docid> all;
    for (auto it = writer.postlist_begin({}); it != writer.postlist_end({}); ++it)
        all.push_back(*it);
    for (const Xapian::docid id : all)
        writer.delete_document(id);
}

bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAscii(QByteArrayView utf8)
{
    return std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; });
}

// The stemmed terms of the text's accented words whose folded form is one of the
// terms: the index holds only folded words, so the snippet of the text as it
// stands would otherwise mark none of them.
Xapian::Query accentedMatches(QByteArrayView utf8Text, const std::set<std::string>& terms,
                              const Xapian::Stem& stemmer)
{
    // Most pages are plain ASCII, which has no accented word.
    if (isAscii(utf8Text))
        return {};
    const QString text = QString::fromUtf8(utf8Text);
    static const QRegularExpression word(QStringLiteral("\\w+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::set<std::string> found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString lower = it.next().captured().toLower();
        const QString folded = foldedForSearch(lower);
        if (folded == lower)
            continue;
        if (terms.count('Z' + stemmer(utf8(folded))))
            found.insert('Z' + stemmer(utf8(lower)));
    }
    return found.empty() ? Xapian::Query()
                         : Xapian::Query(Xapian::Query::OP_OR, found.begin(), found.end());
}

// Each word as it stands (letter case and accents folded), beside the stemmed
// terms: no positions, as phrases match on the stemmed terms, so they add far
// less to the index than the words with their places would.
void addExactForms(Xapian::Document& document, const QString& folded)
{
    Xapian::TermGenerator exact;
    exact.set_stemming_strategy(Xapian::TermGenerator::STEM_NONE);
    exact.set_document(document);
    exact.index_text_without_positions(utf8(folded));
}

// The query that finds the pages, with the pages that hold a word in the very
// form it was searched for first: the exact forms add their weight to what
// the stemmed terms found, and find nothing of their own.
Xapian::Query exactFormsFirst(const Xapian::Query& stemmed, const QString& folded)
{
    constexpr double kExactFormWeight = 3.0;
    Xapian::QueryParser exact;
    const Xapian::Query words = exact.parse_query(utf8(QString(folded).replace(u'"', u' ')), 0);
    if (stemmed.empty() || words.empty())
        return stemmed;
    return Xapian::Query(Xapian::Query::OP_AND_MAYBE, stemmed,
                         Xapian::Query(Xapian::Query::OP_SCALE_WEIGHT, words, kExactFormWeight));
}

// The names in the folder that a copy can have, whatever lies under them.
QStringList copyNamesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([](const QString& name) { return !isSavedFileName(name); });
    return names;
}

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

QString foldedForSearch(const QString& text)
{
    // Most pages are plain ASCII, which has nothing to fold.
    if (isAscii(text))
        return text;
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    }
    return folded.normalized(QString::NormalizationForm_C);
}

struct SavedIndexReader::FullText
{
    // For the writer, a handle on its own writable database.
    Xapian::Database reader;
    // Kept from search to search: the stems it remembers serve them all.
    Xapian::Stem stemmer = cachingStemmer(kStemmerLanguage);
};

struct SavedIndexWriter::Writable
{
    Xapian::WritableDatabase writer;
};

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

QString SavedIndexReader::filePathFor(const QString& address) const
{
    return folder_ + u'/' + savedFileName(address);
}

Status SavedIndexWriter::indexText(const SavedPage& page)
{
    return fullTextChange([&] {
        Xapian::Document document;
        Xapian::TermGenerator terms;
        terms.set_stemmer(Xapian::Stem(kStemmerLanguage));
        // Stemmed terms with their positions, so that phrases match as the words
        // stand; the exact forms, which rank, go in without theirs.
        terms.set_stemming_strategy(Xapian::TermGenerator::STEM_ALL_Z);
        terms.set_document(document);
        for (const QString& field : {page.title, page.keywords.join(u' '), page.text}) {
            const QString folded = foldedForSearch(field);
            terms.index_text(utf8(folded));
            terms.increase_termpos(kFieldGap);
            addExactForms(document, folded);
        }
        document.set_data(utf8(page.address));
        const std::string id = idTerm(savedFileName(page.address));
        document.add_boolean_term(id);
        writable_->writer.replace_document(id, document);
    });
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
                              u"(address, file, keywords, title, saved_at, size, text) "
                              u"VALUES (?, ?, ?, ?, ?, ?, ?)");
    if (!insert)
        return Status::failure(insert.error());
    insert->bindText(1, stored.address);
    insert->bindText(2, savedFileName(stored.address));
    insert->bindText(3, keywordText(stored.keywords));
    insert->bindText(4, stored.title.left(kMaxTitleChars));
    insert->bindInteger(5, stored.savedAt.toMSecsSinceEpoch());
    insert->bindInteger(6, stored.size);
    insert->bindText(7, stored.text.left(kMaxPageTextChars));
    if (insert->step() != Statement::Step::Done)
        return Status::failure(db_.lastError());

    if (Status s = indexText(stored); !s)
        return s;
    return commit == Commit::Now ? this->commit() : Status::ok();
}

Status SavedIndexWriter::commit()
{
    Status committed = fullTextChange([this] { writable_->writer.commit(); });
    // Xapian writes its files with the umask's mode.
    mendPrivate(folder_ + u'/' + QStringView(kFullTextFolderName));
    return committed;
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
    // Columns: address, keywords, title, saved_at, size.
    SavedCopy copy;
    copy.address = row.text(0).value_or(QString());
    copy.filePath = filePathFor(copy.address);
    copy.keywords = keywordList(row.text(1));
    copy.title = row.text(2).value_or(QString());
    copy.savedAt = QDateTime::fromMSecsSinceEpoch(row.integer(3), Qt::UTC);
    copy.size = row.integer(4);
    // A file removed by hand is not saved any more; nor is one that something
    // else (a link, a folder) took the place of.
    if (!hasCopyFile(copy.address))
        return std::nullopt;
    return copy;
}

std::optional<SavedCopy> SavedIndexReader::find(const QString& address)
{
    auto row = db_.prepare(u"SELECT address, keywords, title, saved_at, size "
                           u"FROM saved_pages WHERE address = ?");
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

Outcome<SavedSearchResult> SavedIndexReader::search(const QString& query, int first, int count)
{
    const QString folded = foldedForSearch(cleanedSavedSearchQuery(query)).toLower();
    if (folded.isEmpty() || count <= 0)
        return SavedSearchResult{first, {}, false};
    for (int attempt = 0;; ++attempt) {
        try {
            return searchOnce(folded, first, count);
        } catch (const Xapian::QueryParserError& error) {
            return Outcome<SavedSearchResult>::failure(
                QStringLiteral("the search text cannot be read (%1)")
                    .arg(fromUtf8(error.get_msg())));
        } catch (const Xapian::Error& error) {
            // A writer committed meanwhile, or put a compacted index in place:
            // the search is made again on what is there now.
            const std::string_view type = error.get_type();
            const bool modified = type == "DatabaseModifiedError";
            const bool replaced = type == "DatabaseOpeningError" || type == "DatabaseCorruptError";
            if (attempt == 2 || !(modified || replaced))
                return Outcome<SavedSearchResult>::failure(reasonOf(error));
            if (replaced) {
                if (Status s = reopenFullText(); !s)
                    return Outcome<SavedSearchResult>::failure(s.error());
            }
        }
    }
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

Status SavedIndexReader::reopenFullText()
{
    return fullTextChange([this] {
        fullText_->reader =
            Xapian::Database(utf8(folder_ + u'/' + QStringView(kFullTextFolderName)));
    });
}

// Only the writer compacts, and it opens the result itself: another program
// replaced the index under it.
Status SavedIndexWriter::reopenFullText()
{
    return Status::failure(
        QStringLiteral("the full-text index was replaced while the saved pages were written"));
}

Outcome<SavedSearchResult> SavedIndexReader::searchOnce(const QString& folded, int first, int count)
{
    SavedSearchResult result;
    result.first = first;
    auto row = db_.prepare(u"SELECT address, keywords, title, saved_at, size, text "
                           u"FROM saved_pages WHERE address = ?");
    if (!row)
        return Outcome<SavedSearchResult>::failure(row.error());

    // A writer elsewhere may have committed since the last search.
    fullText_->reader.reopen();
    const Xapian::Stem& stemmer = fullText_->stemmer;
    Xapian::QueryParser parser;
    parser.set_stemmer(stemmer);
    parser.set_stemming_strategy(Xapian::QueryParser::STEM_ALL_Z);
    parser.set_default_op(Xapian::Query::OP_AND);
    // Only quotes mean anything: "and", "or", "-" and the like are words.
    Xapian::Enquire enquire(fullText_->reader);
    enquire.set_query(exactFormsFirst(
        parser.parse_query(utf8(folded), Xapian::QueryParser::FLAG_PHRASE), folded));
    const Xapian::MSet matches =
        enquire.get_mset(Xapian::doccount(first), Xapian::doccount(count) + 1);
    // Snippets mark the words of a phrase as well: a query without the quotes
    // tells which words those are.
    const Xapian::Query markingQuery =
        parser.parse_query(utf8(QString(folded).replace(u'"', u' ')), 0);
    const std::set<std::string> markedTerms(markingQuery.get_unique_terms_begin(),
                                            markingQuery.get_unique_terms_end());
    Xapian::Enquire marking(fullText_->reader);
    marking.set_query(markingQuery);
    const Xapian::MSet marked = marking.get_mset(0, 0);

    // A snippet stems each word of its page only to see whether it is marked.
    const Xapian::Stem marksStemmer = markingStemmer(stemmer, markedTerms);

    for (auto it = matches.begin(); it != matches.end(); ++it) {
        if (result.hits.size() == count) {
            result.more = true;
            break;
        }
        row->reset();
        row->bindText(1, fromUtf8(it.get_document().get_data()));
        if (row->step() != Statement::Step::Row)
            continue;
        // The snippet reads the text as stored: no round trip through a QString,
        // which only the accented words below need.
        const QByteArrayView stored = row->utf8(5);
        const std::string text(stored.data(), size_t(stored.size()));
        auto copy = copyFromRow(*row);
        if (!copy)
            continue;
        // The snippet shows the page's own text, accents and all: its accented
        // words that match once folded are marked as well.
        const Xapian::Query accented = accentedMatches(
            QByteArrayView(text.data(), qsizetype(text.size())), markedTerms, stemmer);
        std::optional<Xapian::MSet> ownMarks;
        Xapian::Stem ownStemmer;
        if (!accented.empty()) {
            const Xapian::Query both(Xapian::Query::OP_OR, markingQuery, accented);
            Xapian::Enquire withAccents(fullText_->reader);
            withAccents.set_query(both);
            ownMarks = withAccents.get_mset(0, 0);
            ownStemmer = markingStemmer(
                stemmer, {both.get_unique_terms_begin(), both.get_unique_terms_end()});
        }
        const std::string snippet =
            (ownMarks ? *ownMarks : marked)
                .snippet(text, kSnippetBytes, ownMarks ? ownStemmer : marksStemmer,
                         Xapian::MSet::SNIPPET_EXHAUSTIVE, "<mark>", "</mark>", "\u2026");
        result.hits.append({std::move(*copy), fromUtf8(snippet)});
    }
    return result;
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
