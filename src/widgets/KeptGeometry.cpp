#include "KeptGeometry.h"

#include "platform/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lexivane {

void restoreKeptGeometry(QWidget& window, const QString& applicationName)
{
    const std::optional<WindowGeometry> kept = loadWindowGeometry(applicationName);
    if (!kept)
        return;
    QList<QRect> screens;
    qsizetype primary = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == QGuiApplication::primaryScreen())
            primary = screens.size();
        screens.append(screen->availableGeometry());
    }
    window.setGeometry(placeOnScreens(kept->normal, screens, primary));
    if (kept->maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void keepGeometry(const QWidget& window, const QString& applicationName)
{
    // The normal geometry is what a maximized window returns to; before the window
    // was ever shown it is empty, and the geometry is all there is.
    const QRect normal =
        window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    saveWindowGeometry(applicationName, {normal, window.isMaximized()});
}

} // namespace lexivane
