#include "StatusLine.h"

namespace lexivane {

StatusLine::StatusLine(QWidget* window) : QLabel(window)
{
    setObjectName(QStringLiteral("statusLine"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setMargin(3);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    hide_.setSingleShot(true);
    hide_.setInterval(kShownFor);
    connect(&hide_, &QTimer::timeout, this, &QWidget::hide);
}

void StatusLine::showMessage(const QString& text, const QRect& area)
{
    setText(text);
    adjustSize();
    move(area.left(), area.bottom() + 1 - height());
    show();
    raise();
    hide_.start();
}

} // namespace lexivane
