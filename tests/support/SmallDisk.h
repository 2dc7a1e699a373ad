#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace lexivane::testing {

// A file system of its own, a few hundred KiB of memory (tmpfs), mounted for one
// test and gone with it, that the test fills to the last byte: the program then
// meets a full disk exactly as on a real one, ENOSPC from the kernel. Mounting
// needs root; a test without it skips.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        const QByteArray where = QFile::encodeName(folder_.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) == 0)
            mounted_ = true;
        else
            reason_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return mounted_; }
    // Why it could not be mounted.
    const QString& reason() const { return reason_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

    // Takes every free byte with a file of its own; true once a write was refused
    // for want of space.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(512, 'x');
        bool full = false;
        while (!full) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n < 0)
                full = errno == ENOSPC;
            if (n <= 0)
                break;
        }
        ::close(fd);
        return full;
    }
    // Gives the space back.
    void makeRoom() { QFile::remove(filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString reason_;
};

} // namespace lexivane::testing
