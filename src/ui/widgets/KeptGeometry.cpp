#include "KeptGeometry.h"

#include "core/platform/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lexivane {

void restoreKeptGeometry(QWidget& window, const Settings& settings)
{
    const std::optional<WindowGeometry>& kept = settings.windowGeometry();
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

void keepGeometry(const QWidget& window, Settings& settings)
{
    // The normal geometry is what a maximized window returns to; before the window
    // was ever shown it is empty, and the geometry is all there is.
    const QRect normal =
        window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    settings.setWindowGeometry({normal, window.isMaximized()});
}

} // namespace lexivane
