#include "DictionaryPath.h"

#include <QCoreApplication>

namespace lexivane {

QString defaultDictionaryPath()
{
    return dictionaryPathIn(QCoreApplication::applicationDirPath());
}

QString dictionaryPathIn(const QString& folder)
{
    return folder + u'/' + QStringView(kDictionaryFileName);
}

} // namespace lexivane
