#pragma once

class QWidget;

namespace lexivane {

class Settings;

// Puts a top-level window where it was when the program last ended, on the screens
// there are now (see placeOnScreens), maximized if it was; without a kept
// geometry the window is left as it is. Call before the window first shows.
void restoreKeptGeometry(QWidget& window, const Settings& settings);

// Keeps the window's normal geometry and whether it is maximized, for the next run.
void keepGeometry(const QWidget& window, Settings& settings);

} // namespace lexivane
