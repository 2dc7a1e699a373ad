#pragma once

#include "HistoryKeptAside.h"
#include "HistoryRecords.h"
#include "core/store/Database.h"

namespace lexivane {

// The file's name in the user's data folder.
inline constexpr char16_t kHistoryFileName[] = u"history.sqlite";

// The history file of the running user: $XDG_DATA_HOME/lexivane/history.sqlite (a
// relative XDG_DATA_HOME counts as unset); empty when the user has no data folder.
QString defaultHistoryFilePath();

// The history and the favorites as kept in one small SQLite file of the user's.
// Every change is one transaction, so a crash loses at most the change under way.
class HistoryFile
{
public:
    struct Contents
    {
        HistoryList history;
        FavoritesList favorites;
    };

    // Opens the file, or makes it with its tables when it is missing. Fails, and
    // leaves the file as it is, when it cannot be read as this program's history: a
    // damaged file, a locked one, one that is no database, or one of other tables;
    // fault (when given) then says which.
    static Outcome<HistoryFile> open(const QString& path, HistoryFault* fault = nullptr);

    // The newest historyLimit records of the history, newest first, and the
    // favorites in no particular order. Records beyond the limit are never read,
    // however many an old or foreign file holds.
    Outcome<Contents> read(qsizetype historyLimit, HistoryFault* fault = nullptr);

    // The visit at the top, in place of an older record of the same keyword; the
    // records beyond the limit go.
    Status recordVisit(const HistoryRecord& visit, qsizetype limit);
    // The records beyond the limit go, oldest first.
    Status trimHistory(qsizetype limit);
    Status clearHistory();
    Status addFavorites(const FavoritesList& favorites);
    Status removeFavorite(const QString& keyword);

    const QString& path() const { return db_.path(); }

private:
    explicit HistoryFile(Database db) : db_(std::move(db)) {}
    // Reads the file at path as open() does, over a connection that cannot write.
    static Status checkReadable(const QString& path, HistoryFault& fault);
    // makeWhenEmpty: an empty file gets the tables; otherwise it passes as it is.
    Status checkTables(HistoryFault& fault, bool makeWhenEmpty = true);
    Status deleteBeyond(qsizetype limit);
    template <typename Change> Status inTransaction(Change&& change);

    Database db_;
};

} // namespace lexivane
