#include "PageSaver.h"

#include "core/offline/SavedFolder.h"
#include "core/offline/SavedPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

Q_LOGGING_CATEGORY(lcPageSaver, "lexivane.saving.page", QtInfoMsg)

namespace lexivane {

namespace {

struct WriteFailure
{
    QString reason;
    bool folderAtFault;
};

// The engine reports a full disk under several reasons when it saves a page, and
// its interruptReasonString() crashes the program (Qt 6.4) for some of them: the
// folder itself is asked what is wrong.
// Asked while the unfinished file is still there: a page larger than the free
// space fills the disk, and once its file is removed the disk has room again.
WriteFailure writeFailure(const QWebEngineDownloadRequest& download, const QString& folder)
{
    if (const QString problem = savedFolderProblem(folder); !problem.isEmpty())
        return {problem, true};
    switch (download.interruptReason()) {
    case QWebEngineDownloadRequest::FileNoSpace:
    case QWebEngineDownloadRequest::FileTooLarge:
        return {QStringLiteral("the disk is full"), true};
    case QWebEngineDownloadRequest::FileAccessDenied:
        return {QStringLiteral("the folder cannot be written: permission denied"), true};
    default:
        break;
    }
    return {QStringLiteral("the page could not be saved (error %1)")
                .arg(int(download.interruptReason())),
            false};
}

} // namespace

PageSaver::PageSaver(QWebEngineProfile& profile, SavedPages& saved, QObject* parent)
    : QObject(parent), saved_(saved)
{
    connect(&profile, &QWebEngineProfile::downloadRequested, this, &PageSaver::onDownloadRequested);
}

bool PageSaver::save(QWebEnginePage& page, const QString& address, const QStringList& keywords)
{
    const QString path = saved_.temporaryPathFor(address);
    if (path.isEmpty()) {
        qCInfo(lcPageSaver).noquote() << "not saved:" << address << "-"
                                      << savedFolderProblem(saved_.folder()) << saved_.folder();
        return false;
    }
    // The engine makes the desktop's download folder at a page's save, whatever
    // path the save names and whatever the profile's download path; one it made
    // only for this is taken away again (when still empty), not left in the home.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString strayFolder =
        downloads.isEmpty() || QFileInfo::exists(downloads) ? QString() : downloads;
    pending_.insert(path, {address, keywords, strayFolder});
    page.save(path, QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    return true;
}

void PageSaver::removeStrayFolder(const QString& folder)
{
    // rmdir leaves a folder that holds anything, and a link is no folder to it.
    if (!folder.isEmpty() && QDir().rmdir(folder))
        qCInfo(lcPageSaver).noquote() << "removed the empty folder the engine made:" << folder;
}

void PageSaver::onDownloadRequested(QWebEngineDownloadRequest* download)
{
    if (!download->isSavePageDownload())
        return;
    const QString path = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    const auto found = pending_.constFind(path);
    if (found == pending_.cend())
        return;
    removeStrayFolder(found->strayFolder);
    if (download->state() == QWebEngineDownloadRequest::DownloadRequested)
        download->accept();
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download, path] {
        if (!download->isFinished())
            return;
        const Pending pending = pending_.take(path);
        removeStrayFolder(pending.strayFolder);
        if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
            saved_.storeSavedFile(path, pending.address, pending.keywords);
            return;
        }
        const auto [reason, folderAtFault] = writeFailure(*download, saved_.folder());
        QFile::remove(path);
        qCInfo(lcPageSaver).noquote() << "not saved:" << pending.address << "-" << reason;
        Q_EMIT saveFailed(pending.address, reason, folderAtFault);
    });
}

} // namespace lexivane
