#pragma once

#include <QString>

namespace lexivane {

// The caption both child windows open with. It is the browser windows' own caption
// and names an older version than the main window's on purpose, so it is not made
// from the program's version; the web-search window trades it for its first page's
// title.
inline const QString kChildWindowCaption = QStringLiteral("Lexivane v1.65");

// The forum's advertisement, on the main window's toolbar and beside each
// web-search window's toolbar; a click opens the maker's site.
inline const QString kForumAdText = QStringLiteral(
    "Talk with other seekers in the Lexivane forum. Visit Orvendal Softwares online.");

// Shown in place of a browser pane when the machine was offline at start-up.
inline const QString kOfflineNotice =
    QStringLiteral("You must be connected to the internet in order to use this software.");

} // namespace lexivane
