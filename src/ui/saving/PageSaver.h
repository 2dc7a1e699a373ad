#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace lexivane {

class SavedPages;

// Saves what a page shows as the saved copy of an address: the engine writes one
// MHTML file into the saved folder's area for unfinished files, away from the
// interface thread, and SavedPages takes the finished file from there. Nothing of
// it waits: the page goes on as it is, and the keyboard stays where it was.
class PageSaver final : public QObject
{
    Q_OBJECT
public:
    PageSaver(QWebEngineProfile& profile, SavedPages& saved, QObject* parent = nullptr);

    // Starts saving; false (and a log line) when there is no place to write to.
    bool save(QWebEnginePage& page, const QString& address, const QStringList& keywords);

Q_SIGNALS:
    // The engine could not write the page. (What happens after it wrote the page
    // is told by SavedPages::stored and storeFailed.)
    // folderAtFault: the disk or the folder would not take the file, rather than
    // the page failing to give itself up.
    void saveFailed(const QString& address, const QString& reason, bool folderAtFault);

private:
    void onDownloadRequested(QWebEngineDownloadRequest* download);

    struct Pending
    {
        QString address;
        QStringList keywords;
        // The download folder the engine is about to make for this save alone.
        QString strayFolder;
    };
    static void removeStrayFolder(const QString& folder);
    SavedPages& saved_;
    // By the temporary file's path.
    QHash<QString, Pending> pending_;
};

} // namespace lexivane
