#pragma once

#include <QString>

namespace lexivane {

// The longest keyword a menu shows whole, in characters.
inline constexpr qsizetype kMenuCaptionLength = 60;

// A keyword as a menu item's caption: on one line, shortened in the middle with an
// ellipsis when long, its ampersands doubled so that none becomes a mnemonic, and,
// when it holds right-to-left text or direction marks, isolated so that it keeps
// its direction without turning the item around. Other keywords read as they are.
QString menuCaption(const QString& keyword, qsizetype maxLength = kMenuCaptionLength);

} // namespace lexivane
