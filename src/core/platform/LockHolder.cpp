#include "LockHolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace lexivane {

namespace {

// A lock's text is a few short lines; more is no lock of ours.
constexpr qsizetype kLongestLock = 4096;

// Closes the descriptor when it goes.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// What a lock file records: the process, its program, the machine's name, and the
// machine's and the boot's ids (the last two may be missing).
struct LockText
{
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray hostId;
    QByteArray bootId;
};

std::optional<LockText> readLockText(const QByteArray& bytes)
{
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() < 3 || lines.size() > 5)
        return std::nullopt;
    const QByteArray& pidLine = lines[0];
    if (pidLine.isEmpty() ||
        !std::all_of(pidLine.cbegin(), pidLine.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    LockText text;
    text.pid = pidLine.toLongLong(&ok);
    text.program = QString::fromUtf8(lines[1]);
    text.host = QString::fromUtf8(lines[2]);
    if (!ok || text.pid <= 0 || text.program.isEmpty())
        return std::nullopt;
    text.hostId = lines.value(3);
    text.bootId = lines.value(4);
    return text;
}

bool processAlive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The file name of the executable a process runs; empty when it cannot be seen.
QString programOfProcess(qint64 pid)
{
    const QByteArray link = QByteArray("/proc/") + QByteArray::number(pid) + "/exe";
    char buffer[4096];
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    if (n <= 0)
        return {};
    QString target = QFile::decodeName(QByteArray(buffer, n));
    // An executable replaced while it runs (an upgrade) is still that program.
    if (target.endsWith(u" (deleted)"))
        target.chop(10);
    return QFileInfo(target).fileName();
}

LockHolder judgeText(const LockText& text, const QString& programName)
{
    bool sameHost = text.host.isEmpty() || text.host == QSysInfo::machineHostName();
    // The machine's id tells better than a name, which two machines may share.
    if (const QByteArray ours = QSysInfo::machineUniqueId();
        !text.hostId.isEmpty() && !ours.isEmpty())
        sameHost = text.hostId == ours;
    if (!sameHost) {
        return {LockHolder::Kind::OtherHost,
                text.host.isEmpty() ? QString::fromLatin1(text.hostId) : text.host};
    }
    if (!text.bootId.isEmpty() && text.bootId != QSysInfo::bootUniqueId())
        return {LockHolder::Kind::Stale,
                QStringLiteral("its process %1 ran before the machine last started").arg(text.pid)};
    if (!processAlive(text.pid))
        return {LockHolder::Kind::Stale, QStringLiteral("its process %1 has ended").arg(text.pid)};
    if (const QString running = programOfProcess(text.pid);
        !running.isEmpty() && running != text.program)
        return {
            LockHolder::Kind::Stale,
            QStringLiteral("its process %1 is another program now, %2").arg(text.pid).arg(running)};
    if (text.program != programName)
        return {LockHolder::Kind::Stale,
                QStringLiteral("it names another program, %1").arg(text.program)};
    return {LockHolder::Kind::Running,
            QStringLiteral("process %1 (%2) runs").arg(text.pid).arg(text.program)};
}

QString notAFileReason(const struct stat& status, const QString& path)
{
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("it is a link to %1").arg(QFile::symLinkTarget(path));
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("it is a folder");
    return QStringLiteral("it is not a file");
}

} // namespace

LockHolder lockHolderAt(const QString& path, const QString& programName)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(native.constData(), &status) != 0)
        return {LockHolder::Kind::Gone, {}};
    if (!S_ISREG(status.st_mode))
        return {LockHolder::Kind::Stale, notAFileReason(status, path)};
    // Not following a link, not waiting on a pipe put there since.
    Descriptor file{::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT)
            return {LockHolder::Kind::Gone, {}};
        if (errno == ELOOP)
            return {LockHolder::Kind::Stale, QStringLiteral("it is a link")};
        return {LockHolder::Kind::Stale, QStringLiteral("it cannot be read (%1)")
                                             .arg(QString::fromLocal8Bit(std::strerror(errno)))};
    }
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return {LockHolder::Kind::Stale, QStringLiteral("it is not a file")};
    // The program that made a lock keeps it open and locked while it runs, whatever
    // its text says by now.
    if (::flock(file.fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return {LockHolder::Kind::Running, QStringLiteral("a running program holds it open")};
    QByteArray bytes(kLongestLock + 1, Qt::Uninitialized);
    qsizetype read = 0;
    while (read < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + read, size_t(bytes.size() - read));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        read += n;
    }
    bytes.truncate(read);
    if (bytes.isEmpty())
        return {LockHolder::Kind::Stale, QStringLiteral("it is empty")};
    const std::optional<LockText> text =
        bytes.size() > kLongestLock ? std::nullopt : readLockText(bytes);
    if (!text)
        return {LockHolder::Kind::Stale, QStringLiteral("it holds no lock's text")};
    return judgeText(*text, programName);
}

bool socketAnswers(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0)
        return false;
    // A listener whose queue is full is there all the same.
    return ::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
           errno == EAGAIN || errno == EINPROGRESS;
}

QString moveLockAside(const QString& path)
{
    const QString stem = path + u".stale-" +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(path);
    constexpr int kAttempts = 100;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const QString aside = attempt == 1 ? stem : stem + u'-' + QString::number(attempt);
        const QByteArray to = QFile::encodeName(aside);
        // Never in place of something that is there already.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) ==
            0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // A file system that cannot promise that: look first.
        struct stat status = {};
        if (::lstat(to.constData(), &status) == 0)
            continue;
        return ::rename(from.constData(), to.constData()) == 0 ? aside : QString();
    }
    return {};
}

QString runningProgramName()
{
    return programOfProcess(qint64(::getpid()));
}

} // namespace lexivane
