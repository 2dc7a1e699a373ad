/*
 * Names, checks, reads and writes the files of the saved-pages folder, using POSIX calls where
 * links and special files must be refused. A copy's name is the hex SHA-1 of its address plus
 * ".mhtml", and isSavedFileName and isSavedCopyAddress accept only that shape lying directly in
 * the folder. savedCopyFile and readSavedCopy both judge the file through copyFileProblem, so a
 * link, a non-regular file or an oversized file is never taken as a copy. The folder checks turn
 * errno into words for the user through writeProblem. New files are written under a temporary name
 * and then renamed into place.
 */
#include "SavedFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexivane {

namespace {

// A SHA-1 digest is 20 bytes, so 40 hex digits.
constexpr qsizetype kHashDigits = 40;
constexpr char16_t kSavedSuffix[] = u".mhtml";
constexpr char16_t kTemporarySuffix[] = u".part";

bool isLowerHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

QString systemReason(int error)
{
    QString reason = QString::fromLocal8Bit(std::strerror(error));
    // The reason is placed inside a sentence, so its first letter is lowered.
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

// A write into a folder refused by the system, by its cause.
QString writeProblem(int error)
{
    switch (error) {
    case ENOSPC:
    // A full quota reads to the user the same as a full disk.
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM:
        return QStringLiteral("the folder cannot be written: permission denied");
    default:
        return u"the folder cannot be written: "_qs + systemReason(error);
    }
}

// Why a file under a copy's name is no copy, or nothing when it is one.
QString copyFileProblem(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a regular file");
    if (info.st_size > kMaxSavedFileBytes)
        return QStringLiteral("it is larger than %1 MB").arg(kMaxSavedFileBytes >> 20);
    return {};
}

QDateTime modifiedTime(const struct stat& info)
{
    return QDateTime::fromMSecsSinceEpoch(
        qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000, Qt::UTC);
}

} // namespace

QString savedFolderIn(const QString& userDataFolder)
{
    return userDataFolder + QStringLiteral("/lexivane/saved");
}

QString defaultSavedFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A relative data folder would depend on where the program was started.
    if (data.isEmpty() || QDir::isRelativePath(data))
        return {};
    return savedFolderIn(data);
}

QString savedFileName(const QString& address)
{
    // toHex yields lowercase digits, which is the only form isSavedFileName accepts.
    return QString::fromLatin1(
               QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringView(kSavedSuffix);
}

bool isSavedFileName(QStringView fileName)
{
    const QStringView suffix(kSavedSuffix);
    // Exactly 46 characters, 40 digits plus the 6-character suffix; a temporary name, with its
    // random tag and ".part", fails here.
    if (fileName.size() != kHashDigits + suffix.size() || !fileName.endsWith(suffix))
        return false;
    for (const QChar c : fileName.first(kHashDigits)) {
        if (!isLowerHex(c))
            return false;
    }
    return true;
}

bool isSavedCopyAddress(const QString& savedFolder, const QUrl& url)
{
    // Only a bare local path qualifies: a query, a fragment or a host would make the URL name more
    // than the file itself.
    if (savedFolder.isEmpty() || !url.isLocalFile() || url.hasQuery() || url.hasFragment() ||
        !url.host().isEmpty())
        return false;
    const QFileInfo file(url.toLocalFile());
    // A link named like a copy is no copy, wherever it points.
    if (!isSavedFileName(file.fileName()) || file.isSymLink())
        return false;
    // Compared as the files really are, so that neither "..", nor a link inside the
    // folder pointing out of it, nor a link to the folder leads anywhere else.
    const QString folder = QFileInfo(savedFolder).canonicalFilePath();
    const QString target = file.canonicalFilePath();
    // Links are resolved on both sides, and then the target's parent must equal the folder and its
    // name must still be a copy's, so only files lying directly in the folder pass.
    return !folder.isEmpty() && !target.isEmpty() && file.isFile() &&
           QFileInfo(target).absolutePath() == folder &&
           isSavedFileName(QFileInfo(target).fileName());
}

Outcome<SavedCopyFile> savedCopyFile(const QString& path)
{
    struct stat info;
    // lstat does not follow a link, so copyFileProblem sees the link itself and refuses it.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Outcome<SavedCopyFile>::failure(errno == ENOENT ? QString::fromUtf16(kNoCopyFile)
                                                               : systemReason(errno));
    if (const QString problem = copyFileProblem(info); !problem.isEmpty())
        return Outcome<SavedCopyFile>::failure(problem);
    return SavedCopyFile{qint64(info.st_size), modifiedTime(info)};
}

Outcome<QByteArray> readSavedCopy(const QString& path)
{
    using Result = Outcome<QByteArray>;
    // Not blocking either: a pipe named like a copy would wait for a writer.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // O_NOFOLLOW makes opening a link fail with ELOOP, which is reported as "it is a link".
    if (fd < 0)
        return Result::failure(errno == ELOOP    ? QStringLiteral("it is a link")
                               : errno == ENOENT ? QString::fromUtf16(kNoCopyFile)
                                                 : systemReason(errno));
    QFile file;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        // errno is kept before close, which may overwrite it.
        const int error = errno;
        ::close(fd);
        return Result::failure(systemReason(error));
    }
    // Checked on the file opened, so that nothing swapped in meanwhile is read.
    if (const QString problem = copyFileProblem(info); !problem.isEmpty())
        return Result::failure(problem);
    // At most the limit is read, which bounds memory even if the file grows after fstat.
    QByteArray bytes = file.read(kMaxSavedFileBytes);
    if (file.error() != QFileDevice::NoError)
        return Result::failure(file.errorString());
    return bytes;
}

QString folderOwnerProblem(const QString& folder)
{
    struct stat info;
    // A failed stat gives no reason here, and folderWriteProblem reports that case itself.
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && info.st_uid != geteuid())
        return QStringLiteral("the folder belongs to another user");
    return {};
}

QString folderWriteProblem(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat info;
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("the folder for saved pages cannot be made");
    if (const QString owner = folderOwnerProblem(folder); !owner.isEmpty())
        return owner;
    if (::access(native.constData(), W_OK | X_OK) != 0)
        return writeProblem(errno);
    const QStorageInfo disk(folder);
    // When the disk cannot be queried, the space check is skipped rather than refusing the write.
    if (disk.isValid() && disk.bytesAvailable() < kMinFreeSavedBytes)
        return QStringLiteral("the disk is full");
    // A real file is finally created and removed; O_EXCL with a random base-36 name never opens a
    // file that is already there.
    const QByteArray probe =
        native + "/.probe-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return writeProblem(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return {};
}

QString savedFolderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return folderWriteProblem(folder);
    if (info.exists() || info.isSymLink())
        return QStringLiteral("the folder for saved pages cannot be made");
    // Not made yet: the folder it would be made in says why it cannot be.
    QString above = info.absolutePath();
    // Walks up to the nearest existing folder or the root: for /a/b/c with only /a present, /a is
    // asked.
    while (!QFileInfo::exists(above) && !QDir(above).isRoot())
        above = QFileInfo(above).absolutePath();
    if (QFileInfo(above).isDir() &&
        ::access(QFile::encodeName(above).constData(), W_OK | X_OK) != 0)
        return writeProblem(errno);
    // Even when the folder above takes writes, a folder that was not made is reported by this
    // generic reason.
    return QStringLiteral("the folder for saved pages cannot be made");
}

QString temporaryPathIn(const QString& folder, const QString& finalName)
{
    // A random 64-bit tag in base 36 keeps writers of the same name apart, and the ".part" ending
    // keeps isSavedFileName from ever accepting it.
    const quint64 tag = QRandomGenerator::global()->generate64();
    return folder + u'/' + finalName + u'.' + QString::number(tag, 36) +
           QStringView(kTemporarySuffix);
}

Status moveIntoPlace(const QString& temporaryPath, const QString& finalPath)
{
    // rename(2) replaces an existing file atomically; QFile::rename refuses to.
    if (std::rename(QFile::encodeName(temporaryPath).constData(),
                    QFile::encodeName(finalPath).constData()) != 0) {
        // The reason is read before QFile::remove, which may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporaryPath);
        return Status::failure(reason);
    }
    return Status::ok();
}

Status writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(file.errorString());
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        // A short write discards the temporary file, and any file already at path stays untouched.
        file.cancelWriting();
        return Status::failure(reason);
    }
    // commit renames the finished file into place; when it fails, the old file remains.
    if (!file.commit())
        return Status::failure(file.errorString());
    return Status::ok();
}

} // namespace lexivane
