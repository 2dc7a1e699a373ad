#include "Database.h"

#include "DerivedKeys.h"
#include "KeyCheck.h"
#include "PrivateFiles.h"
#include "Utf8Text.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

// Silent unless the user switches it on (QT_LOGGING_RULES="lexivane.store.debug=true").
Q_LOGGING_CATEGORY(lcStore, "lexivane.store", QtInfoMsg)

namespace lexivane {

namespace {

// Every dictionary and update file is keyed with this passphrase.
constexpr char kPassword[] = "Zk8Qw2Lm5Tn7Rb4Xv9";
constexpr int kBusyTimeoutMs = 3000;

const QString kNotADictionary =
    QStringLiteral("it is not a dictionary file, or it was made with another password");
const QString kNeedsRecovery =
    QStringLiteral("it needs recovery from an interrupted update and cannot be written: %1");

QString systemReason(sqlite3* db)
{
    const int error = sqlite3_system_errno(db);
    return error ? QString::fromLocal8Bit(std::strerror(error))
                 : QString::fromUtf8(sqlite3_errmsg(db));
}

// The salt at the start of the file the connection holds open, read through
// SQLite's own descriptor (so from the very file it will read, even when another
// has been renamed over the path since); empty for a new or too short file.
QByteArray saltOfOpenFile(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return {};
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (file->pMethods->xRead(file, salt.data(), int(salt.size()), 0) != SQLITE_OK)
        return {};
    return salt;
}

// The last failure on the connection by its cause, as a phrase about the file.
QString describe(sqlite3* db)
{
    if (!db)
        return QStringLiteral("out of memory");
    const int code = sqlite3_extended_errcode(db);
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return kNotADictionary;
    case SQLITE_CORRUPT:
        return QStringLiteral("it is damaged (malformed)");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("it is locked by another program");
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_ROLLBACK)
            return kNeedsRecovery.arg(QStringLiteral("the file is read-only"));
        return QStringLiteral("it cannot be written (%1)")
            .arg(QString::fromUtf8(sqlite3_errmsg(db)));
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        // The file itself was open already: what failed is its journal beside it.
        return QStringLiteral("it cannot be written (%1)").arg(systemReason(db));
    case SQLITE_FULL:
        return QStringLiteral("the disk is full");
    case SQLITE_IOERR: {
        const int error = sqlite3_system_errno(db);
        if (error == ENOSPC || error == EDQUOT || error == EFBIG)
            return QStringLiteral("the disk is full (%1)").arg(systemReason(db));
        return QStringLiteral("it cannot be read or written (%1)").arg(systemReason(db));
    }
    default:
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
}

bool isDamage(sqlite3* db)
{
    const int code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

} // namespace

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statement_(std::exchange(other.statement_, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(statement_);
        db_ = std::exchange(other.db_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

Statement::Step Statement::step()
{
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

QString Statement::lastError() const
{
    return describe(db_);
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void Statement::bindText(int index, const std::optional<QString>& value)
{
    if (!value) {
        sqlite3_bind_null(statement_, index);
        return;
    }
    const QByteArray utf8 = value->toUtf8();
    sqlite3_bind_text(statement_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bindUtf8(int index, std::optional<QByteArrayView> utf8)
{
    if (!utf8) {
        sqlite3_bind_null(statement_, index);
        return;
    }
    // A null data pointer would bind NULL; an empty text is "".
    sqlite3_bind_text(statement_, index, utf8->isNull() ? "" : utf8->data(), int(utf8->size()),
                      SQLITE_STATIC);
}

void Statement::bindInteger(int index, qint64 value)
{
    sqlite3_bind_int64(statement_, index, value);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(statement_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

int Statement::columnIndex(QStringView name) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QByteArrayView Statement::utf8(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QByteArrayView(text, sqlite3_column_bytes(statement_, column));
}

std::optional<QByteArrayView> Statement::utf8OrNull(int column) const
{
    // sqlite3_column_text gives no text only for NULL (an empty text is "").
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text)
        return std::nullopt;
    return QByteArrayView(text, sqlite3_column_bytes(statement_, column));
}

std::optional<QString> Statement::text(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return textFromUtf8(utf8(column));
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

Outcome<Database> Database::open(const QString& path, Access access, FileKind kind)
{
    if (!QFileInfo(path).isFile())
        return Outcome<Database>::failure(QStringLiteral("the file does not exist"));

    auto db = connect(path, access);
    if (!db)
        return db;
    Status table = db->checkDictionaryTable();
    if (!table && db->needsRollback()) {
        // A writer was stopped halfway: the file holds part of its changes and the
        // journal beside it the pages as they were. Only a writer can put them back.
        if (kind != FileKind::Dictionary)
            return Outcome<Database>::failure(
                QStringLiteral("it was left unfinished by an interrupted write"));
        qCDebug(lcStore) << "rolling back an interrupted write of" << path;
        db->close();
        if (Status recovered = rollBackInterruptedWrite(path); !recovered)
            return Outcome<Database>::failure(recovered.error());
        db = connect(path, access);
        if (!db)
            return db;
        table = db->checkDictionaryTable();
    }
    if (!table)
        return Outcome<Database>::failure(table.error());
    return db;
}

Outcome<Database> Database::connect(const QString& path, Access access)
{
    sqlite3* handle = nullptr;
    // Each connection is used by one thread only; without the mutex, reading the
    // columns of a million rows costs about a quarter less.
    const int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    Database db(handle, path);
    if (rc != SQLITE_OK)
        return Outcome<Database>::failure(
            QStringLiteral("it cannot be opened (%1)").arg(systemReason(handle)));
    if (Status keyed = db.applyKey(); !keyed)
        return Outcome<Database>::failure(keyed.error());
    if (access == Access::ReadOnly) {
        if (Status s = db.exec("PRAGMA query_only = 1"); !s)
            return Outcome<Database>::failure(s.error());
    }
    return db;
}

bool Database::needsRollback() const
{
    return sqlite3_extended_errcode(db_) == SQLITE_READONLY_ROLLBACK;
}

Status Database::rollBackInterruptedWrite(const QString& path)
{
    auto writer = connect(path, Access::ReadWrite);
    if (!writer)
        return Status::failure(kNeedsRecovery.arg(writer.error()));
    // The first read of a writable connection plays the journal back.
    if (Status read = writer->checkDictionaryTable(); !read) {
        if (writer->needsRollback())
            return Status::failure(kNeedsRecovery.arg(QStringLiteral("the file is read-only")));
        const QString reason = read.error();
        return Status::failure(
            reason.startsWith(u"it needs recovery") ? reason : kNeedsRecovery.arg(reason));
    }
    return Status::ok();
}

Outcome<Database> Database::create(const QString& path)
{
    if (QFileInfo::exists(path))
        return Outcome<Database>::failure(QStringLiteral("the file exists already"));

    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(handle, path);
    if (rc != SQLITE_OK)
        return Outcome<Database>::failure(describe(handle));
    if (Status keyed = db.applyKey(); !keyed)
        return Outcome<Database>::failure(keyed.error());
    if (Status s = db.exec("CREATE TABLE occult (Key TEXT, Link TEXT, Names TEXT)"); !s)
        return Outcome<Database>::failure(s.error());
    return db;
}

Outcome<Database> Database::openUserFile(const QString& path, bool* damaged, Access access)
{
    const bool writes = access == Access::ReadWrite;
    // Made private before SQLite opens it: its journals take the file's mode.
    if (Status made = writes ? makePrivateFile(path) : Status::ok(); !made)
        return Outcome<Database>::failure(
            QStringLiteral("it cannot be made (%1)").arg(made.error()));
    for (const char16_t* journal : {u"-wal", u"-shm", u"-journal"})
        mendPrivate(path + QStringView(journal), MendDepth::Path);
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(
        path.toUtf8().constData(), &handle,
        (writes ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
            SQLITE_OPEN_NOMUTEX,
        nullptr);
    Database db(handle, path);
    if (rc != SQLITE_OK)
        return Outcome<Database>::failure(describe(handle));
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) != SQLITE_OK)
        return Outcome<Database>::failure(db.lastError());
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // The first read: a file that is no database (or a damaged one) fails here,
    // before the caller trusts it.
    if (Status s = db.exec("SELECT count(*) FROM sqlite_master"); !s) {
        // That query is sound, so a plain error on it ("unsupported file format")
        // comes from the file too.
        if (damaged)
            *damaged = isDamage(handle) || sqlite3_errcode(handle) == SQLITE_ERROR;
        return Outcome<Database>::failure(s.error());
    }
    return db;
}

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_))
{
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

Database::~Database()
{
    close();
}

void Database::close()
{
    // Statements are owned by their callers and finalised before this point;
    // sqlite3_close_v2 defers the close until the last one is gone in any case.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

Status Database::applyKey()
{
    // A dictionary's own triggers would run inside our writes and could change
    // records the program never meant to touch; on no connection do they run.
    if (sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) != SQLITE_OK)
        return Status::failure(lastError());
    const QByteArray rawKey =
        rawKeyWithSalt(QByteArrayView(kPassword, sizeof kPassword - 1), saltOfOpenFile(db_));
    const int keyed = rawKey.isEmpty() ? sqlite3_key(db_, kPassword, int(sizeof kPassword - 1))
                                       : sqlite3_key(db_, rawKey.constData(), int(rawKey.size()));
    if (keyed != SQLITE_OK)
        return Status::failure(lastError());
    if (Status s = exec("PRAGMA cipher_page_size = 4096"); !s)
        return s;
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return Status::ok();
}

Status Database::checkDictionaryTable()
{
    // The first read of the file: a wrong password or a file that is no database
    // fails here. The type check keeps views and virtual tables (whose modules carry
    // the known crafted-file bugs of this SQLite) away from every later query.
    auto statement = prepare(u"SELECT type, sql FROM sqlite_master WHERE lower(name) = 'occult'");
    if (!statement) {
        qCDebug(lcStore) << "cannot read the schema of" << path_ << sqlite3_errmsg(db_);
        // A cause of its own says so; anything else at this first read means the key
        // did not fit, the file is no database, or its first page is damaged: which
        // one, another page sealed with this key tells.
        switch (sqlite3_errcode(db_)) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_CORRUPT:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
            return Status::failure(statement.error());
        default:
            if (keyFitsSecondPage(path_, QByteArrayView(kPassword, sizeof kPassword - 1)))
                return Status::failure(QStringLiteral("it is damaged (its first page)"));
            return Status::failure(kNotADictionary);
        }
    }
    switch (statement->step()) {
    case Statement::Step::Row:
        break;
    case Statement::Step::Done:
        return Status::failure(QStringLiteral("it has no table occult"));
    case Statement::Step::Error:
        return Status::failure(lastError());
    }
    const QString type = statement->text(0).value_or(QString());
    const QString sql = statement->text(1).value_or(QString()).trimmed();
    if (type != u"table" || sql.startsWith(u"CREATE VIRTUAL", Qt::CaseInsensitive))
        return Status::failure(QStringLiteral("its occult is not an ordinary table"));
    return Status::ok();
}

Status Database::copyTo(Database& destination)
{
    // The read transaction (only read, so it ends rolled back) is taken by the
    // first read, before the copy starts, so that the copy's own read is this one.
    const Transaction reading(*this);
    if (!reading.begun())
        return reading.begun();
    if (Status read = exec("SELECT count(*) FROM sqlite_master"); !read)
        return read;
    sqlite3_backup* backup = sqlite3_backup_init(destination.db_, "main", db_, "main");
    if (!backup)
        return Status::failure(destination.lastError());
    const int stepped = sqlite3_backup_step(backup, -1);
    // Finishing sets the destination's error to the copy's, by its cause.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        return Status::failure(destination.lastError());
    return Status::ok();
}

Outcome<Statement> Database::prepare(QStringView sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return Outcome<Statement>::failure(lastError());
    }
    return Statement(db_, statement);
}

Status Database::exec(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Status::failure(lastError());
    return Status::ok();
}

Status Database::addFilterFunction(const char* name, std::function<bool(QByteArrayView)> predicate)
{
    using Predicate = std::function<bool(QByteArrayView)>;
    const auto call = [](sqlite3_context* context, int, sqlite3_value** arguments) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
        const auto& test = *static_cast<Predicate*>(sqlite3_user_data(context));
        sqlite3_result_int(context,
                           text && test(QByteArrayView(text, sqlite3_value_bytes(arguments[0]))));
    };
    const auto release = [](void* p) {
        delete static_cast<Predicate*>(p);
    };
    if (sqlite3_create_function_v2(db_, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   new Predicate(std::move(predicate)), call, nullptr, nullptr,
                                   release) != SQLITE_OK)
        return Status::failure(lastError());
    return Status::ok();
}

void Database::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(db_, milliseconds);
}

std::optional<qint64> Database::dataVersion()
{
    auto statement = prepare(u"PRAGMA data_version");
    if (!statement || statement->step() != Statement::Step::Row)
        return std::nullopt;
    return statement->integer(0);
}

QString Database::lastError() const
{
    return describe(db_);
}

bool Database::lastFailureIsDamage() const
{
    return isDamage(db_);
}

Transaction::Transaction(Database& db, Lock lock)
    : db_(db), begun_(db.exec(lock == Lock::Immediate ? "BEGIN IMMEDIATE" : "BEGIN"))
{
    open_ = bool(begun_);
}

Transaction::~Transaction()
{
    // A failed step may have ended the transaction already; then the rollback
    // fails too, and nothing is left to undo.
    if (open_)
        (void)db_.exec("ROLLBACK");
}

Status Transaction::commit()
{
    if (!begun_)
        return begun_;
    Status committed = db_.exec("COMMIT");
    if (committed)
        open_ = false;
    return committed;
}

} // namespace lexivane
