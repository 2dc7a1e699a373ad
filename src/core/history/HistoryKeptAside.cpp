#include "HistoryKeptAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lexivane {

namespace {

// SQLite's own files beside a database, named after it.
constexpr const char16_t* kCompanionSuffixes[] = {u"-wal", u"-shm"};

} // namespace

bool keepsHistoryAside(HistoryFault fault)
{
    return fault != HistoryFault::Unavailable;
}

QString keptAsideName(const QString& fileName, HistoryFault fault, const QDateTime& now)
{
    const QStringView why = fault == HistoryFault::Newer ? u"newer" : u"damaged";
    return fileName + u'.' + why + u'-' + now.toLocalTime().toString(u"yyyyMMdd-HHmmss");
}

Outcome<QString> keepHistoryAside(const QString& path, HistoryFault fault, const QDateTime& now)
{
    const QFileInfo file(path);
    const QString base = file.absoluteDir().filePath(keptAsideName(file.fileName(), fault, now));
    // Two starts within a second (or a clock set back) must not replace what the
    // first kept.
    QString kept = base;
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = base + u'-' + QString::number(n);

    // QFile::rename never replaces a file at the destination.
    QFile main(path);
    if (!main.rename(kept))
        return Outcome<QString>::failure(QStringLiteral("it could not be renamed to %1 (%2)")
                                             .arg(QFileInfo(kept).fileName(), main.errorString()));
    QStringList moved;
    for (const char16_t* suffix : kCompanionSuffixes) {
        const QString from = path + QStringView(suffix);
        if (!QFileInfo::exists(from))
            continue;
        const QString to = kept + QStringView(suffix);
        if (!QFile::rename(from, to)) {
            // A log left beside a new file would be played into it: all go back.
            for (const QString& suffixMoved : std::as_const(moved))
                QFile::rename(kept + suffixMoved, path + suffixMoved);
            QFile::rename(kept, path);
            return Outcome<QString>::failure(
                QStringLiteral("its file %1 could not be renamed").arg(QFileInfo(from).fileName()));
        }
        moved.append(QString::fromUtf16(suffix));
    }
    return kept;
}

} // namespace lexivane
