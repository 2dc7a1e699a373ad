#pragma once

#include <QMenu>

namespace lexivane {

// A menu that can be made ready for its first opening while it is hidden. A long
// menu pays for that opening: its window is made, and its items are laid out
// twice, once for the size it asks for and again when it takes that size. These
// do the same work ahead, for a menu opened from its window's menu bar; an
// opening then finds it done. Each is one layout of the items, so that they can
// go to separate idle moments.
class PreparedMenu final : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;

    // Makes the menu's window on its parent window's screen, and lays out its items.
    void layOutAhead();
    // Gives the menu the size an opening would give it, and lays it out for that
    // size now rather than when it is shown. Nothing to do when it has it already.
    void takeOpeningSize();
};

} // namespace lexivane
