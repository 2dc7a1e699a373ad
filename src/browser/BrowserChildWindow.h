#pragma once

#include "ChildLayouts.h"

#include <QWidget>

namespace lexivane {

// What the two browser windows share: they are laid out in twips from the main
// window's sizes, and a resize notification puts them back to their rule's size.
class BrowserChildWindow : public QWidget
{
    Q_OBJECT
public:
    BrowserChildWindow(HostDimensionsSource host, QWidget* parent);

    // Applies the window's layout rule to the main window's size of the moment.
    void applyLayout();

protected:
    int px(int twips) const;
    // The frame the window is shown in: its sub-window inside the main window, or
    // itself when it stands alone.
    QWidget& frame();
    virtual void layOut(const HostDimensions& host) = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    HostDimensionsSource host_;
    bool layingOut_ = false;
};

} // namespace lexivane
