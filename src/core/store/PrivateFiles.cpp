/*
 * Keeps the user's data files closed to the group and others. Folders are made 0700 from the top
 * down, and files are created 0600 with O_EXCL. mendTree walks a path with lstat and narrows each
 * entry the user owns.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPrivateFiles, "lexivane.store.private", QtInfoMsg)

namespace lexivane {

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// One entry, not followed when it is a link: true when its mode was narrowed.
bool mendOne(const QByteArray& path, const struct stat& info)
{
    // Links, entries already closed to others, and other users' entries are left alone.
    if (S_ISLNK(info.st_mode) || (info.st_mode & kOthersBits) == 0 || info.st_uid != geteuid())
        return false;
    // 07700 keeps the owner bits and the setuid, setgid and sticky bits; for example, 0755 becomes
    // 0700 and 0644 becomes 0600.
    if (::fchmodat(AT_FDCWD, path.constData(), info.st_mode & 07700, AT_SYMLINK_NOFOLLOW) != 0) {
        qCInfo(lcPrivateFiles).noquote()
            << "cannot make private:" << QFile::decodeName(path) << "-" << systemReason(errno);
        return false;
    }
    return true;
}

int mendTree(const QByteArray& path, MendDepth depth)
{
    struct stat info;
    // A path that cannot be examined counts as nothing mended.
    if (::lstat(path.constData(), &info) != 0)
        return 0;
    int mended = mendOne(path, info) ? 1 : 0;
    // Because info comes from lstat, a link to a folder is not treated as a folder and not
    // descended into.
    if (depth == MendDepth::Path || !S_ISDIR(info.st_mode))
        return mended;
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return mended;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Each entry adds its own count; entries that cannot be read add nothing.
        mended += mendTree(path + '/' + QByteArray(name.data(), qsizetype(name.size())), depth);
    }
    ::closedir(dir);
    return mended;
}

} // namespace

Status makePrivateFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    // Made from the top down, so that each new folder is private when it appears.
    QString made;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        made += u'/' + part;
        const QByteArray native = QFile::encodeName(made);
        struct stat existing;
        // Parts that exist already, including links to folders, are left as they are.
        if (::stat(native.constData(), &existing) == 0)
            continue;
        // EEXIST covers a folder made by someone else between the stat and the mkdir.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return Status::failure(
                QStringLiteral("the folder %1 cannot be made (%2)").arg(made, systemReason(errno)));
    }
    struct stat info;
    const QByteArray native = QFile::encodeName(absolute);
    // A link to a folder is the user's choice of place; its target is checked.
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return Status::failure(QStringLiteral("the folder %1 cannot be made (%2)")
                                   .arg(absolute, systemReason(ENOTDIR)));
    // chmod follows a link, so it is the target that is narrowed, and only when the user owns it.
    // A failure here is ignored.
    if ((info.st_mode & kOthersBits) != 0 && info.st_uid == geteuid())
        ::chmod(native.constData(), info.st_mode & 07700);
    return Status::ok();
}

Status makePrivateFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return Status::ok();
    }
    if (errno != EEXIST)
        return Status::failure(systemReason(errno));
    // An existing file is narrowed, not truncated or replaced.
    mendPrivate(path, MendDepth::Path);
    return Status::ok();
}

int mendPrivate(const QString& path, MendDepth depth)
{
    return mendTree(QFile::encodeName(path), depth);
}

} // namespace lexivane
