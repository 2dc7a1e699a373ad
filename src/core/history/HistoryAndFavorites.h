#pragma once

#include "FavoritesRules.h"
#include "HistoryRecords.h"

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
    // True when the keyword is a favorite now.
    bool toggleFavorite(const QString& keyword, const QString& address);
    void removeFavorite(const QString& keyword);
    FavoritesImport importFavorites(const FavoritesList& read,
                                    const std::function<bool(const QString&)>& inDictionary);

Q_SIGNALS:
    void historyChanged();
    void favoritesChanged();

private:
    Clock clock_;
    std::unique_ptr<HistoryWriter> writer_;
    HistoryList history_;
    FavoritesList favorites_;
    QString keptAside_;
};

} // namespace lexivane
