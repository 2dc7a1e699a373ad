#pragma once

#include "core/store/Outcome.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QUrl>

namespace lexivane {

// The folder of the pages saved for offline reading: one MHTML file per address,
// named by a hash of the address, beside the index of what they hold.
//
//   saved/
//     index.sqlite           address, keywords, title, saved time, size, plain text,
//                            first sentence
//     fulltext/              the full-text index over the same pages
//     <40 hex digits>.mhtml  one saved page
//     partial/               copies being written; never read, emptied at start
inline constexpr char16_t kIndexFileName[] = u"index.sqlite";
inline constexpr char16_t kFullTextFolderName[] = u"fulltext";
inline constexpr char16_t kPartialFolderName[] = u"partial";

// The folder inside a user's generic data folder.
QString savedFolderIn(const QString& userDataFolder);
// The folder of the running user; empty when the user has no data folder.
QString defaultSavedFolder();

// The file name a copy of this address is saved under.
QString savedFileName(const QString& address);
// Whether a file name is one a saved copy can have (not a temporary one).
bool isSavedFileName(QStringView fileName);
// Whether a pane may load this address as a saved copy: a local MHTML file that
// lies directly in the saved folder under a saved copy's name, and nothing else.
bool isSavedCopyAddress(const QString& savedFolder, const QUrl& url);

// The largest saved page kept: a bound on what one hostile page can fill the
// disk with. Larger pages are not saved, and larger files are not read as copies.
inline constexpr qint64 kMaxSavedFileBytes = 64LL * 1024 * 1024;

// The folder holds data, never instructions: a copy is the file named by its
// address (savedFileName), read only when it is a regular file lying directly in
// the folder, not a link, and within the size limit. Anything else is no copy.
struct SavedCopyFile
{
    qint64 size = 0;
    QDateTime modified;
};
// The reason given when nothing at all lies under a copy's name.
inline constexpr char16_t kNoCopyFile[] = u"there is no file";
Outcome<SavedCopyFile> savedCopyFile(const QString& path);
// The bytes of such a file, opened without following a link.
Outcome<QByteArray> readSavedCopy(const QString& path);

// Less free space than this on the saved folder's disk counts as a full disk.
inline constexpr qint64 kMinFreeSavedBytes = 1024 * 1024;
// Why the saved folder can take no page now, by its cause in words for the user
// ("the disk is full", "the folder belongs to another user", "the folder cannot be
// written: permission denied"); empty when it can. Asked after a page failed to
// save, to tell a folder that refuses every page from a page that failed. A
// folder not made yet is answered for by the nearest folder above it.
QString savedFolderProblem(const QString& folder);
// The same for a folder that exists, such as the full-text index's.
QString folderWriteProblem(const QString& folder);
// "the folder belongs to another user" when it does: what the user reads is not
// written where another user can read it. Empty otherwise.
QString folderOwnerProblem(const QString& folder);

// A new, unused name for a file being written in the folder, to be renamed into place.
QString temporaryPathIn(const QString& folder, const QString& finalName);
// Renames a finished temporary file over the final path in one step, so that a
// reader sees the old copy or the new one, never part of one; the temporary file
// is removed when that fails.
Status moveIntoPlace(const QString& temporaryPath, const QString& finalPath);
// Writes bytes to path through a temporary file renamed into place.
Status writeFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace lexivane
