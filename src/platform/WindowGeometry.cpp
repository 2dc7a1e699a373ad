#include "WindowGeometry.h"

#include <QSettings>
#include <algorithm>

namespace lexivane {

namespace {

// How much of the window's top edge must show on a screen for the user to reach it.
constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 16;

bool reachableOn(const QRect& window, const QRect& screen)
{
    const QRect top(window.left(), window.top(), window.width(), std::min(window.height(), 32));
    const QRect visible = top.intersected(screen);
    return visible.width() >= std::min(kGrabWidth, window.width()) &&
           visible.height() >= std::min(kGrabHeight, top.height());
}

QSize fitted(const QSize& size, const QRect& screen)
{
    return size.boundedTo(screen.size());
}

const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximized = QStringLiteral("Maximized");

// The same file the program's other settings live in.
QSettings settingsFile(const QString& applicationName)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, applicationName);
}

std::optional<int> readNumber(const QSettings& settings, const QString& key)
{
    bool isNumber = false;
    const int value = settings.value(key).toString().trimmed().toInt(&isNumber);
    return isNumber ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<WindowGeometry> loadWindowGeometry(const QString& applicationName)
{
    QSettings settings = settingsFile(applicationName);
    settings.beginGroup(QStringView(kWindowGeometrySection).toString());
    const auto x = readNumber(settings, kX);
    const auto y = readNumber(settings, kY);
    const auto width = readNumber(settings, kWidth);
    const auto height = readNumber(settings, kHeight);
    if (!x || !y || !width || !height || *width < 1 || *height < 1)
        return std::nullopt;
    return WindowGeometry{QRect(*x, *y, *width, *height),
                          settings.value(kMaximized).toString().trimmed().toLower() == u"true"};
}

void saveWindowGeometry(const QString& applicationName, const WindowGeometry& geometry)
{
    QSettings settings = settingsFile(applicationName);
    settings.beginGroup(QStringView(kWindowGeometrySection).toString());
    settings.setValue(kX, geometry.normal.x());
    settings.setValue(kY, geometry.normal.y());
    settings.setValue(kWidth, geometry.normal.width());
    settings.setValue(kHeight, geometry.normal.height());
    settings.setValue(kMaximized, geometry.maximized);
    settings.endGroup();
    settings.sync();
}

QRect placeOnScreens(const QRect& saved, const QList<QRect>& screens, qsizetype primary)
{
    if (screens.isEmpty())
        return saved;
    for (const QRect& screen : screens) {
        if (reachableOn(saved, screen))
            return QRect(saved.topLeft(), fitted(saved.size(), screen));
    }
    const QRect& home = screens.value(primary, screens.first());
    QRect placed(QPoint(), fitted(saved.size(), home));
    placed.moveCenter(home.center());
    return placed;
}

} // namespace lexivane
