#pragma once

#include <QString>

namespace lexivane {

inline constexpr char16_t kDictionaryFileName[] = u"occult.dll";

// The dictionary beside the running program.
QString defaultDictionaryPath();

// The dictionary in a given folder: the folder, one "/" and the file name. The
// separator is added even when the folder already ends in one.
QString dictionaryPathIn(const QString& folder);

} // namespace lexivane
