#pragma once

#include "Outcome.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace lexivane {

// One prepared statement; finalised when it goes out of scope.
class Statement
{
public:
    enum class Step
    {
        Row,
        Done,
        Error
    };

    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Step step();
    // Steps through the remaining rows, handing the statement to visit at each;
    // fails with the connection's reason if a step does.
    template <typename Visit> Status forEachRow(Visit&& visit)
    {
        for (;;) {
            switch (step()) {
            case Step::Row:
                visit(*this);
                break;
            case Step::Done:
                return Status::ok();
            case Step::Error:
                return Status::failure(lastError());
            }
        }
    }
    // Ready to step again from the start, with the bindings cleared.
    void reset();
    void bindText(int index, const std::optional<QString>& value);
    // Binds the bytes themselves, without a copy: they must stay as they are until
    // the statement is reset.
    void bindUtf8(int index, std::optional<QByteArrayView> utf8);
    void bindInteger(int index, qint64 value);

    int columnCount() const;
    QString columnName(int column) const;
    // The column of that name, ignoring case as SQL does; -1 when there is none.
    int columnIndex(QStringView name) const;
    bool isNull(int column) const;
    // The column's text as the database holds it (UTF-8); valid until the next step.
    QByteArrayView utf8(int column) const;
    // The same, or nullopt for NULL, in one call.
    std::optional<QByteArrayView> utf8OrNull(int column) const;
    std::optional<QString> text(int column) const;
    qint64 integer(int column) const;

private:
    friend class Database;
    QString lastError() const;
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// A keyed connection to a dictionary or update file. Opening checks that the file
// is one: the password fits and occult is an ordinary table. The file's own
// triggers never run on it. Every failure reads as a phrase about the file ("it is
// locked by another program"), for a message that names it.
class Database
{
public:
    enum class Access
    {
        ReadOnly,
        ReadWrite
    };
    enum class FileKind
    {
        // A dictionary left with the rollback journal of an interrupted write is
        // opened for writing once, so that the journal is played back, and then as
        // asked.
        Dictionary,
        // An update file is only ever read; one with such a journal is refused.
        UpdateFile,
        // The installed system copy is never written, not even to play a journal
        // back: one left with such a journal is refused too.
        SystemCopy
    };

    static Outcome<Database> open(const QString& path, Access access,
                                  FileKind kind = FileKind::Dictionary);
    // Makes a new, empty file with the table occult; fails if the file exists.
    static Outcome<Database> create(const QString& path);
    // A small store of the user's own (history, the saved pages' index): a plain,
    // unkeyed SQLite file, opened for writing and made when it is missing. No
    // dictionary check; the caller makes its own tables. On failure, damaged (when
    // given) says whether the file itself is at fault (no database, or a malformed
    // one) rather than the way to it (locked, no permission, a failing disk).
    // ReadOnly opens an existing file only to read it: SQLite, closing such a
    // connection, neither copies the write-ahead log into the file nor deletes it.
    static Outcome<Database> openUserFile(const QString& path, bool* damaged = nullptr,
                                          Access access = Access::ReadWrite);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Copies the whole file into destination (keyed alike), replacing what it held,
    // page by page under one read transaction of this connection: the copy is the
    // file as one commit left it, whatever another program writes meanwhile.
    Status copyTo(Database& destination);

    Outcome<Statement> prepare(QStringView sql);
    Status exec(const char* sql);
    // A SQL function name(text) answering 1 where the predicate holds for the text
    // (UTF-8) and 0 for NULL, so a query can drop rows inside its own scan.
    Status addFilterFunction(const char* name, std::function<bool(QByteArrayView)> predicate);
    // How long a statement waits for a lock that another connection holds.
    void setBusyTimeout(int milliseconds);
    // Changes whenever another connection has committed to the file.
    std::optional<qint64> dataVersion();
    QString lastError() const;
    // Whether the last failure was the file's own: no database, or a malformed one.
    bool lastFailureIsDamage() const;
    const QString& path() const { return path_; }

private:
    Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
    static Outcome<Database> connect(const QString& path, Access access);
    static Status rollBackInterruptedWrite(const QString& path);
    bool needsRollback() const;
    Status applyKey();
    Status checkDictionaryTable();
    void close();

    sqlite3* db_ = nullptr;
    QString path_;
};

// A transaction on a connection for the length of a scope: begun when made, rolled
// back when it goes out of scope without commit(), so that no early return leaves
// the connection inside it.
class Transaction
{
public:
    enum class Lock
    {
        // Takes the locks with the first read or write.
        Deferred,
        // Takes the write lock at once: a writer elsewhere makes this fail now,
        // before anything was read.
        Immediate
    };

    explicit Transaction(Database& db, Lock lock = Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction was begun, and the reason when it was not.
    [[nodiscard]] const Status& begun() const { return begun_; }
    // Fails with the reason it was not begun, or with the commit's own; after a
    // failed commit the transaction is rolled back when it goes out of scope.
    [[nodiscard]] Status commit();

private:
    Database& db_;
    Status begun_;
    bool open_ = false;
};

} // namespace lexivane
