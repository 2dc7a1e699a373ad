/*
 * Builds the files tests work on: dictionaries written by the store's own writer, raw encrypted
 * databases made by direct SQLite calls, and records added through the store's inserter. A fixture
 * that cannot be built ends the test program with qFatal. killedAtCommit forks a child whose every
 * SQLite connection gets a commit hook that raises SIGKILL, leaving the parent a file cut off
 * mid-commit.
 */
#include "Fixtures.h"

#include "core/store/Database.h"
#include "core/store/DictionaryWriter.h"
#include "core/store/RecordInserter.h"

#include <QTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lexivane::testing {

DictionaryEntry entry(const QString& key, const QString& link, const QString& names)
{
    return {key, link, names};
}

QString makeDictionary(const QTemporaryDir& dir, const std::vector<DictionaryEntry>& entries,
                       const QString& name)
{
    const QString path = dir.filePath(name);
    const Status written = writeNewDictionary(path, entries);
    if (!written)
        qFatal("cannot make the fixture %s: %s", qPrintable(path), qPrintable(written.error()));
    return path;
}

QString makeDictionary(const QTemporaryDir& dir, const QStringList& keys, const QString& name)
{
    std::vector<DictionaryEntry> entries;
    for (qsizetype i = 0; i < keys.size(); ++i)
        entries.push_back(entry(keys[i], QStringLiteral("http://127.0.0.1/entry/%1").arg(i)));
    return makeDictionary(dir, entries, name);
}

QString makeDatabase(const QTemporaryDir& dir, const QString& name, const QStringList& statements,
                     const char* password)
{
    const QString path = dir.filePath(name);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    // The key and page size are set before any statement touches the file, as SQLCipher needs them
    // before the first read or write.
    sqlite3_key(db, password, int(strlen(password)));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    for (const QString& sql : statements) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("fixture SQL failed: %s: %s", qPrintable(sql), error);
    }
    sqlite3_close(db);
    return path;
}

namespace {

int killAtCommit(void*)
{
    std::raise(SIGKILL);
    return 0;
}

int hookEveryConnection(sqlite3* db, const char**, const void*)
{
    sqlite3_commit_hook(db, killAtCommit, nullptr);
    return SQLITE_OK;
}

} // namespace

bool killedAtCommit(const std::function<void()>& write)
{
    const pid_t child = fork();
    if (child == 0) {
        // Registered only in the child after the fork, so every connection the write opens there
        // gets the killing hook while the parent's connections stay as they were.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookEveryConnection));
        write();
        _exit(0);
    }
    int status = 0;
    // A failed fork or wait counts as not killed; otherwise only death by SIGKILL counts, so a
    // child that got through write and reached _exit(0) gives false.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void addRecords(const QString& path, int count)
{
    auto db = Database::open(path, Database::Access::ReadWrite);
    // All records go into one transaction, so they reach the file in a single commit.
    if (!db || !db->exec("BEGIN"))
        qFatal("cannot write %s", qPrintable(path));
    auto inserter = RecordInserter::prepare(*db);
    for (int i = 0; i < count; ++i) {
        const QByteArray key = "added " + QByteArray::number(i);
        const QByteArray link = "https://entries.example/added/" + QByteArray::number(i) +
                                "/a-link-long-enough-to-fill-pages-quickly";
        if (!inserter || !inserter->insert(key, link, QByteArrayView("astro")))
            qFatal("cannot write %s", qPrintable(path));
    }
    if (!db->exec("COMMIT"))
        qFatal("cannot write %s", qPrintable(path));
}

int unprivilegedUser()
{
    // The conventional "nobody".
    return geteuid() == 0 ? 65534 : -1;
}

} // namespace lexivane::testing
