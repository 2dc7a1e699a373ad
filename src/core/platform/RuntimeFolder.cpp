/*
 * Chooses a folder that only this user can reach: privateRuntimeFolder tries XDG_RUNTIME_DIR, then
 * a per-user folder in the temporary folder, and keeps a candidate only when privateFolderProblem
 * returns empty text. Each rejected candidate is logged under lexivane.runtime, which shows
 * warnings and above.
 */
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcRuntimeFolder, "lexivane.runtime", QtWarningMsg)

namespace lexivane {

QString privateFolderProblem(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QStringLiteral("it is not an absolute path");
    struct stat status = {};
    // lstat does not follow a link, so a link to a private folder fails the folder test below.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to user %1").arg(status.st_uid);
    // Any group or other permission bit rejects the folder; mode 0750, for example, is reported as
    // 0750, printed in octal four digits wide.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users have access to it (mode %1)")
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

QString privateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString problem = privateFolderProblem(runtime);
        if (problem.isEmpty())
            return runtime;
        qCWarning(lcRuntimeFolder, "XDG_RUNTIME_DIR %s is not used: %s", qUtf8Printable(runtime),
                  qUtf8Printable(problem));
    }
    // A name anyone can take first: made here with access for this user alone, or,
    // when it is there already, used only if it is this user's and private.
    const QString own =
        QDir(QDir::tempPath()).filePath(QStringLiteral("lexivane-%1").arg(::geteuid()));
    // An existing folder is let through here and checked just after; the 0700 mode asked for can
    // only be narrowed further by the umask.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) {
        qCWarning(lcRuntimeFolder, "cannot make %s: %s", qUtf8Printable(own), std::strerror(errno));
        return {};
    }
    const QString problem = privateFolderProblem(own);
    if (!problem.isEmpty()) {
        qCWarning(lcRuntimeFolder, "%s is not used: %s", qUtf8Printable(own),
                  qUtf8Printable(problem));
        return {};
    }
    return own;
}

} // namespace lexivane
