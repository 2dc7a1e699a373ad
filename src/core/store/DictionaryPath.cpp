/*
 * Builds the three paths where a dictionary can lie and decides which one lookups read and which
 * one an update writes. dictionaryPlaces derives the paths from a program folder and a data
 * folder, and defaultDictionaryPlaces feeds it the running program's folder. findDictionary then
 * picks the first place holding a file. updateTarget compares places by device and inode through
 * isSameFile, so that a path reaching the system copy by a link is still refused as a write
 * target.
 */
#include "DictionaryPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>

namespace lexivane {

DictionaryPlaces dictionaryPlaces(const QString& programFolder, const QString& userDataFolder)
{
    // For example, a program in /usr/bin gets /usr/share/lexivane/occult.dll as its system copy,
    // because cleanPath folds away the "..". A data folder of /home/u/.local/share gives
    // /home/u/.local/share/lexivane/occult.dll.
    return {
        .besideProgram = dictionaryPathIn(programFolder),
        .userCopy = userDataFolder.isEmpty()
                        ? QString()
                        : dictionaryPathIn(userDataFolder + QStringLiteral("/lexivane")),
        .systemCopy =
            dictionaryPathIn(QDir::cleanPath(programFolder + QStringLiteral("/../share/lexivane"))),
    };
}

namespace {

// The user's data folder. A relative XDG_DATA_HOME is ignored, as if unset, so that
// an update never lands in the folder a command was started from.
QString userDataFolder()
{
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    // Only a set, relative value is replaced by the home folder's .local/share; unset or absolute
    // values go to Qt's generic data location.
    if (!set.isEmpty() && QDir::isRelativePath(set))
        return QDir::homePath() + QStringLiteral("/.local/share");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace

DictionaryPlaces defaultDictionaryPlaces()
{
    return dictionaryPlaces(QCoreApplication::applicationDirPath(), userDataFolder());
}

QString findDictionary(const DictionaryPlaces& places)
{
    // Order is priority. An empty userCopy and anything that is not a regular file, such as a
    // folder of that name, are skipped.
    for (const QString& path : {places.besideProgram, places.userCopy, places.systemCopy})
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    return places.besideProgram;
}

QString defaultDictionaryPath()
{
    return findDictionary(defaultDictionaryPlaces());
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat first = {}, second = {};
    // stat follows symbolic links, and either path failing to stat gives false, so two missing
    // paths never count as one file.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

UpdateTarget updateTarget(const QString& lookupPath, const DictionaryPlaces& places)
{
    // This covers a system copy that does not exist too: then nothing matches and the lookup path
    // itself is written.
    if (!isSameFile(lookupPath, places.systemCopy))
        return {.path = lookupPath, .copyFrom = {}, .problem = {}};
    if (places.userCopy.isEmpty())
        return {
            .path = {},
            .copyFrom = places.systemCopy,
            .problem =
                QStringLiteral("there is no data folder for a copy of %1").arg(places.systemCopy)};
    // Caught when the user's data folder leads, through a link, to the system copy's folder.
    if (isSameFile(places.userCopy, places.systemCopy))
        return {.path = {},
                .copyFrom = places.systemCopy,
                .problem = QStringLiteral("the user's copy %1 is the system copy %2 itself, "
                                          "which is never written")
                               .arg(places.userCopy, places.systemCopy)};
    // An existing user copy is written as it is and never copied over again.
    if (QFileInfo(places.userCopy).isFile())
        return {.path = places.userCopy, .copyFrom = {}, .problem = {}};
    return {.path = places.userCopy, .copyFrom = places.systemCopy, .problem = {}};
}

QString dictionaryPathIn(const QString& folder)
{
    // "/usr/" gives "/usr//occult.dll".
    return folder + u'/' + QStringView(kDictionaryFileName);
}

} // namespace lexivane
