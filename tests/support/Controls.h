#pragma once

#include <QObject>
#include <QtGlobal>

namespace lexivane::testing {

// A window's control by its object name; a missing one ends the test program, so a
// renamed control cannot pass unnoticed.
template <typename T> T* controlNamed(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1StringView(name));
    if (!found)
        qFatal("%s has no control named %s", qPrintable(window.objectName()), name);
    return found;
}

} // namespace lexivane::testing
