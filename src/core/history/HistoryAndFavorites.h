#pragma once

#include "FavoritesRules.h"
#include "HistoryRecords.h"
#include "core/store/Outcome.h"

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>

namespace lexivane {

class HistoryWriter;
class SerialWorker;

// The one owner of the history and the favorites for the program's run: the menus
// and the local pages read them here, the commands change them here, and every
// change goes on into the file when there is one.
class HistoryAndFavorites : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // Without a file, until useFile. The clock stamps each record (UTC).
    explicit HistoryAndFavorites(Clock clock = {}, QObject* parent = nullptr);
    // Waits until the changes made are in the file.
    ~HistoryAndFavorites() override;

    // Reads what the file holds (the newest kHistoryLimit records of the history)
    // and keeps it up to date from now on. A damaged file, or one of a newer
    // layout, is kept aside under a dated name (keptAsideName) and a new one
    // started. One that cannot be reached now (locked, no permission) is never
    // written: the reason goes to the log as one line, and the lists live in memory
    // for this run. The changes are written on the worker, which must outlive this
    // object. True when a file is in use.
    bool useFile(const QString& path, SerialWorker& worker);
    bool hasFile() const { return writer_ != nullptr; }
    // The name the unreadable file was kept under in this run; empty when none was.
    const QString& keptAsideFileName() const { return keptAside_; }
    // Returns once every change made so far is in the file.
    void waitForWrites();

    const HistoryList& history() const { return history_; }
    const FavoritesList& favorites() const { return favorites_; }

    // An entry shown at the user's request; with keepHistory off nothing is recorded.
    void record(const QString& keyword, const QString& address, bool keepHistory);
    void clearHistory();

    bool isFavorite(const QString& keyword) const;
    // True when the keyword is a favorite now; should the file not take the change,
    // the list goes back to what the file holds (writeFailed).
    bool toggleFavorite(const QString& keyword, const QString& address);
    void removeFavorite(const QString& keyword);
    // The favorites not there yet are added at once. whenKept (when given) learns,
    // on this object's thread, whether the file took them: one change, so all or
    // none; notStored then counts those it did not take and says why, and they are
    // gone from the list again.
    FavoritesImport importFavorites(const FavoritesList& read,
                                    const std::function<bool(const QString&)>& inDictionary,
                                    std::function<void(const FavoritesImport&)> whenKept = {});

    // What the last change the file did not take said, until one it takes; empty
    // when the file holds every change.
    const QString& writeFailure() const { return writeFailure_; }

Q_SIGNALS:
    void historyChanged();
    void favoritesChanged();
    // A change the user asked for did not reach the file, said once by its cause
    // ("The favorite could not be kept: the disk is full"); a favorite's star then
    // shows again what the file holds. History that cannot be kept is said once a
    // run, not once a visit. An import says so in its own report (whenKept).
    void writeFailed(const QString& text);
    // A change reached the file after one that did not.
    void writesKeptAgain();

private:
    enum class Change
    {
        Visit,
        ClearHistory,
        AddFavorite,
        RemoveFavorite,
        Import,
    };
    // Follows one change to the file; undo (run on failure) takes back what the
    // lists show of it.
    void afterWrite(QFuture<Status> written, Change change, std::function<void()> undo,
                    std::function<void(const Status&)> then = {});

    Clock clock_;
    std::unique_ptr<HistoryWriter> writer_;
    HistoryList history_;
    FavoritesList favorites_;
    QString keptAside_;
    QString writeFailure_;
    bool historyFailureSaid_ = false;
};

} // namespace lexivane
