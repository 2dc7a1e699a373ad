#pragma once

#include "core/offline/SaveAllPlan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QTimer;
class QWebEnginePage;
class QWebEngineProfile;

namespace lexivane {

class PageSaver;
class SavedPages;

struct SaveAllFailure
{
    QString keyword;
    QString address;
    QString reason;
};

inline constexpr int kSaveAllParallelPages = 4;
inline constexpr int kSaveAllTimeoutMs = 30000;
// How long a page that ran out of time is given to show whether a script keeps its
// renderer busy.
inline constexpr int kBusyProbeMs = 1000;

// One run of Save All: fetches the planned pages, several at a time, in pages of
// its own that no one sees, and saves each one that loads without an error. The
// main window stays usable: nothing here blocks, and the saving itself happens off
// the interface thread. A page that runs out of time is closed, its renderer with
// it, and its slot goes on in a fresh page; after kUnreachableInARow failures in a
// row that say a site cannot be reached, the run stops with kSiteUnreachableStop.
class SaveAllRun final : public QObject
{
    Q_OBJECT
public:
    SaveAllRun(QWebEngineProfile& profile, SavedPages& saved, QList<PageToSave> plan,
               int timeoutMs = kSaveAllTimeoutMs, QObject* parent = nullptr);
    ~SaveAllRun() override;

    void start();
    // Stops every fetch; pages saved so far stay saved.
    void cancel();

    qsizetype total() const { return plan_.size(); }
    int savedCount() const { return saved_; }
    int failedCount() const { return int(failures_.size()); }
    qint64 savedBytes() const { return savedBytes_; }
    // How many entries are saved now, by this run and the ones before.
    qint64 savedInAll() const;
    const QList<SaveAllFailure>& failures() const { return failures_; }
    // The keyword of the page fetched most recently.
    const QString& currentKeyword() const { return currentKeyword_; }
    // The time the rest will take at the pace so far; -1 before any page is done.
    qint64 msLeft() const;
    bool isFinished() const { return finished_; }
    bool wasCancelled() const { return cancelled_; }
    // Why the run stopped by itself before the end (the saved folder would take no
    // more pages, the site cannot be reached); empty when it did not.
    const QString& stopReason() const { return stopReason_; }

Q_SIGNALS:
    void progressed();
    void finished();

private:
    struct Slot;
    void startNext(Slot& slot);
    void onLoadFinished(Slot& slot, bool ok, const QString& reason, bool unreachable);
    void onTimeout(Slot& slot);
    // The slot's page, new; an old one is stopped and deleted, its renderer with it.
    void replacePage(Slot& slot);
    void finishItem(Slot& slot, const QString& failure, qint64 size = 0, bool unreachable = false);
    Slot* slotFor(const QString& address);
    void checkFinished();
    // Keeps the first reason the run stops for; no fetch starts after it.
    void stopFor(const QString& reason);
    void stopFetching();

    QWebEngineProfile& profile_;
    SavedPages& savedPages_;
    PageSaver* saver_ = nullptr;
    QList<PageToSave> plan_;
    int timeoutMs_;
    std::vector<std::unique_ptr<Slot>> slots_;
    qsizetype next_ = 0;
    int saved_ = 0;
    qint64 savedBytes_ = 0;
    QList<SaveAllFailure> failures_;
    UnreachableHosts unreachableHosts_;
    QString currentKeyword_;
    QElapsedTimer clock_;
    bool finished_ = false;
    bool cancelled_ = false;
    QString stopReason_;
};

} // namespace lexivane
