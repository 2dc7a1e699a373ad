#pragma once

#include <QKeySequence>

namespace lexivane {

// The popup's keys for its header's controls, shown in their tooltips. Free in
// the popup's page and among its other keys.
inline const QKeySequence kPopupFavoriteKeys{Qt::CTRL | Qt::Key_D};
inline const QKeySequence kPopupPinKeys{Qt::CTRL | Qt::Key_P};
inline const QKeySequence kPopupOpenInMainKeys{Qt::CTRL | Qt::Key_O};

} // namespace lexivane
