/*
 * Fetches the planned pages in up to kSaveAllParallelPages slots, each a hidden FetchPage with a
 * single-shot timer, and hands each page that loads to PageSaver. SavedPages::stored,
 * SavedPages::storeFailed and PageSaver::saveFailed are matched back to a slot by address.
 * finishItem records the result, feeds UnreachableHosts and moves the slot to the next planned
 * item. checkFinished emits finished once no slot holds an item. Cancelling, a folder fault or an
 * unreachable site makes stopFetching idle the slots.
 */
#include "SaveAllRun.h"

#include "PageSaver.h"
#include "core/offline/FetchFailure.h"
#include "core/offline/SavedFolder.h"
#include "core/offline/SavedPages.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <memory>

Q_LOGGING_CATEGORY(lcSaveAll, "lexivane.saving.all", QtInfoMsg)

namespace lexivane {

namespace {

// A page that fetches one entry for saving: it goes only to web addresses, opens no
// window, shows no dialog and plays no sound, whatever the page's scripts try.
class FetchPage final : public QWebEnginePage
{
public:
    explicit FetchPage(QWebEngineProfile& profile, QObject* parent)
        : QWebEnginePage(&profile, parent)
    {
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
        setAudioMuted(true);
    }

protected:
    // Only the main frame is held to http and https; subframe navigations go to the base class
    // unchecked.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && url.scheme() != u"http" && url.scheme() != u"https")
            return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // Confirm and prompt dialogs are answered as if the user had cancelled them.
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override
    {
        return false;
    }
};

struct LoadFailure
{
    QString reason;
    bool unreachable;
};

LoadFailure loadFailure(const QWebEngineLoadingInfo& info)
{
    // Certificate and HTTP status failures are told by their code alone; only network failures
    // also carry the engine's own error text.
    const FetchFailureKind kind = [&] {
        switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            return FetchFailureKind::HttpStatus;
        case QWebEngineLoadingInfo::CertificateErrorDomain:
            return FetchFailureKind::Certificate;
        default:
            return FetchFailureKind::Network;
        }
    }();
    return {fetchFailureText(kind, info.errorCode(),
                             kind == FetchFailureKind::Network ? info.errorString() : QString()),
            fetchFailureMeansUnreachable(kind, info.errorCode())};
}

} // namespace

struct SaveAllRun::Slot
{
    FetchPage* page = nullptr;
    QTimer* timer = nullptr;
    // The item being fetched, or -1 when the slot is idle.
    qsizetype item = -1;
    // The page loaded and is being saved.
    bool saving = false;
    // The item ran out of time; what its page does from then on counts for nothing.
    bool timedOut = false;
};

SaveAllRun::SaveAllRun(QWebEngineProfile& profile, SavedPages& saved, QList<PageToSave> plan,
                       int timeoutMs, QObject* parent)
    : QObject(parent), profile_(profile), savedPages_(saved), plan_(std::move(plan)),
      timeoutMs_(timeoutMs)
{
    saver_ = new PageSaver(profile_, savedPages_, this);
    // stored also arrives for saves this run did not start; slotFor finds no slot for those, and
    // they are ignored.
    connect(&savedPages_, &SavedPages::stored, this, [this](const QString& address, qint64 size) {
        if (Slot* slot = slotFor(address))
            finishItem(*slot, {}, size);
    });
    const auto failed = [this](const QString& address, const QString& reason, bool folderAtFault) {
        Slot* slot = slotFor(address);
        if (!slot)
            return;
        // Every other page would fail the same way: the run stops with that reason.
        if (folderAtFault)
            stopFor(reason);
        finishItem(*slot, reason);
        if (folderAtFault)
            stopFetching();
    };
    connect(&savedPages_, &SavedPages::storeFailed, this, failed);
    connect(saver_, &PageSaver::saveFailed, this, failed);
}

SaveAllRun::~SaveAllRun()
{
    // The pages are children of this object and are deleted with it; stopping them first ends
    // their loads.
    for (const auto& slot : slots_)
        slot->page->triggerAction(QWebEnginePage::Stop);
}

void SaveAllRun::start()
{
    clock_.start();
    // An empty plan makes no slots, so the checkFinished below emits finished at once.
    const int count = int(std::min<qsizetype>(kSaveAllParallelPages, plan_.size()));
    for (int i = 0; i < count; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->timer = new QTimer(this);
        slot->timer->setSingleShot(true);
        // Lambdas keep this raw pointer; it stays valid because each Slot lives on the heap and
        // slots_ only grows.
        Slot* raw = slot.get();
        replacePage(*raw);
        connect(slot->timer, &QTimer::timeout, this, [this, raw] { onTimeout(*raw); });
        slots_.push_back(std::move(slot));
    }
    for (const auto& slot : slots_)
        startNext(*slot);
    checkFinished();
}

void SaveAllRun::replacePage(Slot& slot)
{
    if (slot.page) {
        slot.page->triggerAction(QWebEnginePage::Stop);
        // Disconnected so that a late loadingChanged from the old page cannot reach the slot's
        // next item.
        slot.page->disconnect(this);
        slot.page->deleteLater();
    }
    auto* page = new FetchPage(profile_, this);
    slot.page = page;
    Slot* raw = &slot;
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this, raw](const QWebEngineLoadingInfo& info) {
                // Loading signals count only for a slot with an item that is neither being saved
                // nor timed out.
                if (raw->item < 0 || raw->saving || raw->timedOut)
                    return;
                if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
                    onLoadFinished(*raw, true, {}, false);
                } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
                    const auto [reason, unreachable] = loadFailure(info);
                    onLoadFinished(*raw, false, reason, unreachable);
                }
            });
}

void SaveAllRun::onTimeout(Slot& slot)
{
    if (slot.item < 0)
        return;
    // A script that never ends keeps the page's renderer from answering anything:
    // a question put to it tells that apart from a server that sent nothing.
    slot.timedOut = true;
    slot.page->triggerAction(QWebEnginePage::Stop);
    // Shared, because the JavaScript callback may come after this function returns, or never.
    auto answered = std::make_shared<bool>(false);
    slot.page->runJavaScript(QStringLiteral("0"),
                             [answered](const QVariant&) { *answered = true; });
    const qsizetype item = slot.item;
    // The probe runs with slot.timer as its context, so it is dropped if that timer is deleted.
    QTimer::singleShot(kBusyProbeMs, slot.timer, [this, &slot, item, answered] {
        // The item may have finished during the probe, for example through a late stored signal;
        // startNext then changed item or cleared timedOut.
        if (slot.item != item || !slot.timedOut)
            return;
        // If the page was being saved, the stage is Saving. If the renderer answered the probe, it
        // is NoAnswer. If it did not answer, it is Loading.
        const FetchStage stage = slot.saving ? FetchStage::Saving
                                 : *answered ? FetchStage::NoAnswer
                                             : FetchStage::Loading;
        // The page goes, and its renderer with it once no page uses it: a busy one
        // never holds the slot.
        replacePage(slot);
        // With the default 30000 ms, this passes 30.0 seconds.
        finishItem(slot, fetchTimeoutText(stage, timeoutMs_ / 1000.0));
    });
}

void SaveAllRun::startNext(Slot& slot)
{
    // The flags are reset first, so a slot that gets no next item is left idle for checkFinished.
    slot.item = -1;
    slot.saving = false;
    slot.timedOut = false;
    if (cancelled_ || !stopReason_.isEmpty() || next_ >= plan_.size())
        return;
    slot.item = next_++;
    // An item without keywords shows an empty keyword.
    currentKeyword_ = plan_[slot.item].keywords.value(0);
    slot.timer->start(timeoutMs_);
    slot.page->load(QUrl(plan_[slot.item].address));
    Q_EMIT progressed();
}

void SaveAllRun::onLoadFinished(Slot& slot, bool ok, const QString& reason, bool unreachable)
{
    if (!ok)
        return finishItem(slot, reason, 0, unreachable);
    const PageToSave& item = plan_[slot.item];
    // Set before saving, so further loadingChanged signals are ignored and a timeout reports the
    // Saving stage.
    slot.saving = true;
    // save returns false only when SavedPages gives no temporary path; every later page would fail
    // the same way, so the run stops.
    if (!saver_->save(*slot.page, item.address, item.keywords)) {
        // Said by its cause: a folder not writable, another user's, a full disk.
        QString reason = savedFolderProblem(savedPages_.folder());
        if (reason.isEmpty())
            reason = QStringLiteral("the folder for saved pages cannot be made");
        stopFor(reason);
        finishItem(slot, reason);
        stopFetching();
    }
}

SaveAllRun::Slot* SaveAllRun::slotFor(const QString& address)
{
    for (const auto& slot : slots_) {
        // With the same address planned twice, the first busy slot holding it gets the result.
        if (slot->item >= 0 && plan_[slot->item].address == address)
            return slot.get();
    }
    return nullptr;
}

void SaveAllRun::finishItem(Slot& slot, const QString& failure, qint64 size, bool unreachable)
{
    // Guards against a second result for the same item, such as a signal arriving after
    // stopFetching idled the slot.
    if (slot.item < 0)
        return;
    slot.timer->stop();
    const PageToSave& item = plan_[slot.item];
    if (failure.isEmpty()) {
        ++saved_;
        savedBytes_ += size;
    } else {
        failures_.append({item.keywords.value(0), item.address, failure});
        qCInfo(lcSaveAll).noquote() << "not saved:" << item.address << "-" << failure;
    }
    // Every finished item is recorded, successes too, since the stop depends on unreachable
    // failures in a row.
    const bool siteUnreachable = unreachableHosts_.record(item.address, unreachable);
    if (siteUnreachable)
        stopFor(kSiteUnreachableStop);
    startNext(slot);
    Q_EMIT progressed();
    if (siteUnreachable)
        stopFetching();
    checkFinished();
}

void SaveAllRun::stopFor(const QString& reason)
{
    if (!cancelled_ && stopReason_.isEmpty())
        stopReason_ = reason;
}

void SaveAllRun::cancel()
{
    if (finished_)
        return;
    // A run that already stopped by itself is not marked cancelled, so its stop reason stays the
    // one reported.
    cancelled_ = stopReason_.isEmpty();
    stopFetching();
}

void SaveAllRun::stopFetching()
{
    if (finished_)
        return;
    for (const auto& slot : slots_) {
        slot->timer->stop();
        // Clearing item makes later results for these fetches fall through slotFor and finishItem.
        slot->item = -1;
        slot->page->triggerAction(QWebEnginePage::Stop);
    }
    checkFinished();
}

void SaveAllRun::checkFinished()
{
    if (finished_)
        return;
    for (const auto& slot : slots_) {
        if (slot->item >= 0)
            return;
    }
    finished_ = true;
    Q_EMIT finished();
}

qint64 SaveAllRun::savedInAll() const
{
    // SavedPages' count, so it includes entries saved before this run.
    return savedPages_.count();
}

qint64 SaveAllRun::msLeft() const
{
    const qsizetype done = saved_ + failures_.size();
    if (done == 0 || !clock_.isValid())
        return -1;
    // Example: after 20000 ms with 10 of 100 items done, 20000 * 90 / 10 = 180000 ms are left.
    return clock_.elapsed() * (plan_.size() - done) / done;
}

} // namespace lexivane
