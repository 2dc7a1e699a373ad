#include "ProgramIcon.h"

namespace lexivane {

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icons/example.orvendal.Lexivane.svg"));
}

} // namespace lexivane
