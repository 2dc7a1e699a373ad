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

namespace lexivane {

namespace {

constexpr qsizetype kHashDigits = 40;
constexpr char16_t kSavedSuffix[] = u".mhtml";
constexpr char16_t kTemporarySuffix[] = u".part";

bool isLowerHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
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
    return QString::fromLatin1(
               QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringView(kSavedSuffix);
}

bool isSavedFileName(QStringView fileName)
{
    const QStringView suffix(kSavedSuffix);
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
    if (savedFolder.isEmpty() || !url.isLocalFile() || url.hasQuery() || url.hasFragment() ||
        !url.host().isEmpty())
        return false;
    const QFileInfo file(url.toLocalFile());
    if (!isSavedFileName(file.fileName()))
        return false;
    // Compared as the files really are, so that neither "..", nor a link inside the
    // folder pointing out of it, nor a link to the folder leads anywhere else.
    const QString folder = QFileInfo(savedFolder).canonicalFilePath();
    const QString target = file.canonicalFilePath();
    return !folder.isEmpty() && !target.isEmpty() && file.isFile() &&
           QFileInfo(target).absolutePath() == folder &&
           isSavedFileName(QFileInfo(target).fileName());
}

QString savedFolderProblem(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the folder for saved pages cannot be made");
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < kMinFreeSavedBytes)
        return QStringLiteral("the disk is full");
    QTemporaryFile probe(folder + QStringLiteral("/probe-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("the saved folder cannot be written");
    return {};
}

QString temporaryPathIn(const QString& folder, const QString& finalName)
{
    const quint64 tag = QRandomGenerator::global()->generate64();
    return folder + u'/' + finalName + u'.' + QString::number(tag, 36) +
           QStringView(kTemporarySuffix);
}

Status moveIntoPlace(const QString& temporaryPath, const QString& finalPath)
{
    // rename(2) replaces an existing file atomically; QFile::rename refuses to.
    if (std::rename(QFile::encodeName(temporaryPath).constData(),
                    QFile::encodeName(finalPath).constData()) != 0) {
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
        file.cancelWriting();
        return Status::failure(reason);
    }
    if (!file.commit())
        return Status::failure(file.errorString());
    return Status::ok();
}

} // namespace lexivane
