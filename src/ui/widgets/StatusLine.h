#pragma once

#include <QLabel>
#include <QTimer>
#include <chrono>

namespace lexivane {

// A short word about what a command just did, over the bottom-left corner of an
// area of its window, gone again after a few seconds. It takes no room from the
// window's layout and never the focus.
class StatusLine final : public QLabel
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kShownFor{3000};

    explicit StatusLine(QWidget* window);

    // Shows the text over the bottom-left corner of area (in the window's
    // coordinates), in place of one still shown.
    void showMessage(const QString& text, const QRect& area);

private:
    QTimer hide_;
};

} // namespace lexivane
