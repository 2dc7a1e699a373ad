#pragma once

#include <QString>

namespace lexivane {

// The program's texts count only the space character as a blank: tabs and other
// white space are part of what the user typed.
QStringView trimSpaces(QStringView text);
bool isBlank(QStringView text);

} // namespace lexivane
