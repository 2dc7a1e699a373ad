#include "DictionaryPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lexivane {

DictionaryPlaces dictionaryPlaces(const QString& programFolder, const QString& userDataFolder)
{
    return {
        .besideProgram = dictionaryPathIn(programFolder),
        .userCopy = userDataFolder.isEmpty()
                        ? QString()
                        : dictionaryPathIn(userDataFolder + QStringLiteral("/lexivane")),
        .systemCopy =
            dictionaryPathIn(QDir::cleanPath(programFolder + QStringLiteral("/../share/lexivane"))),
    };
}

DictionaryPlaces defaultDictionaryPlaces()
{
    return dictionaryPlaces(QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString findDictionary(const DictionaryPlaces& places)
{
    for (const QString& path : {places.besideProgram, places.userCopy, places.systemCopy})
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    return places.besideProgram;
}

QString defaultDictionaryPath()
{
    return findDictionary(defaultDictionaryPlaces());
}

UpdateTarget updateTarget(const QString& lookupPath, const DictionaryPlaces& places)
{
    if (lookupPath != places.systemCopy)
        return {.path = lookupPath, .copyFrom = {}};
    if (places.userCopy.isEmpty())
        return {.path = {}, .copyFrom = places.systemCopy};
    if (QFileInfo(places.userCopy).isFile())
        return {.path = places.userCopy, .copyFrom = {}};
    return {.path = places.userCopy, .copyFrom = places.systemCopy};
}

QString dictionaryPathIn(const QString& folder)
{
    return folder + u'/' + QStringView(kDictionaryFileName);
}

} // namespace lexivane
