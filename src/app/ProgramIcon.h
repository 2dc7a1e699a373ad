#pragma once

#include <QIcon>

namespace lexivane {

// The program's icon, the one its desktop entry names, built into the program so
// that a build-tree program has it too. Drawn from SVG by Qt's SVG plugin.
QIcon programIcon();

// The desktop entry's name without ".desktop", which Wayland matches windows by.
inline constexpr char16_t kDesktopEntryName[] = u"example.orvendal.Lexivane";

} // namespace lexivane
