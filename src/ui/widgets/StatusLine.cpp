#include "StatusLine.h"

#include <algorithm>

namespace lexivane {

StatusLine::StatusLine(QWidget* window) : QLabel(window)
{
    setObjectName(QStringLiteral("statusLine"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setMargin(3);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its texts hold keywords and words of saved pages: shown as they are, never
    // read as markup.
    setTextFormat(Qt::PlainText);
    hide();
    hide_.setSingleShot(true);
    hide_.setInterval(kShownFor);
    // A message's few seconds over, the lasting text is back.
    connect(&hide_, &QTimer::timeout, this, [this] {
        if (lasting_)
            place(lasting_->text, lasting_->area);
        else
            hide();
    });
}

void StatusLine::place(const QString& text, const QRect& area)
{
    setText(text);
    adjustSize();
    move(area.left(), area.bottom() + 1 - height());
    show();
    raise();
}

void StatusLine::showMessage(const QString& text, const QRect& area)
{
    place(text, area);
    hide_.start();
}

void StatusLine::showLasting(const QString& text, const QRect& area)
{
    const int room = area.width() - 2 * (margin() + frameWidth()) - 2;
    lasting_ = Lasting{fontMetrics().elidedText(text, Qt::ElideRight, std::max(room, 0)), area};
    // A message shown now keeps its few seconds.
    if (!hide_.isActive())
        place(lasting_->text, area);
}

void StatusLine::endLasting()
{
    if (lasting_ && !hide_.isActive())
        hide();
    lasting_.reset();
}

} // namespace lexivane
