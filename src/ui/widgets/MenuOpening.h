#pragma once

class QMenu;

namespace lexivane {

// A long menu pays for its first opening: its window is made, and its items are
// laid out twice, once for the size it asks for and again when it takes that
// size. These do the same work ahead, on a hidden menu, for a menu opened from
// its window's menu bar; an opening then finds it done. Each is one layout of
// the items, so that they can go to separate idle moments.

// Makes the menu's window on its parent window's screen, and lays out its items.
void layOutMenu(QMenu& menu);

// Gives the menu the size an opening would give it, and lays it out for that
// size now rather than when it is shown. Nothing to do when it has it already.
void takeOpeningSize(QMenu& menu);

} // namespace lexivane
