#pragma once

#include <QLabel>
#include <QTimer>
#include <chrono>
#include <optional>

namespace lexivane {

// A short word about what a command just did, over the bottom-left corner of an
// area of its window, gone again after a few seconds, or a word that lasts while
// it holds. It takes no room from the window's layout and never the focus.
class StatusLine final : public QLabel
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kShownFor{3000};

    explicit StatusLine(QWidget* window);

    // Shows the text over the bottom-left corner of area (in the window's
    // coordinates), in place of one still shown.
    void showMessage(const QString& text, const QRect& area);
    // A text that stays until endLasting() or another lasting text, cut to the
    // area's width: what holds for a while, such as a word about the selection.
    // A message shows over it for its few seconds.
    void showLasting(const QString& text, const QRect& area);
    // Hides the lasting text; a message being shown stays its time.
    void endLasting();

private:
    void place(const QString& text, const QRect& area);

    struct Lasting
    {
        QString text;
        QRect area;
    };

    QTimer hide_;
    std::optional<Lasting> lasting_;
};

} // namespace lexivane
