#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QWebEngineFindTextResult;
class QWebEngineView;

namespace lexivane {

// Find in page: a strip over the bottom of a browser pane. Typing highlights the
// matches as it goes; Enter or F3 moves to the next, Shift+F3 to the previous, and
// Escape closes the strip and clears the highlight. It tells "n of m" or
// "No matches".
class FindBar final : public QWidget
{
    Q_OBJECT
public:
    FindBar(QWebEngineView& pane, QWidget* parent);

    // Shows the strip with its text selected, ready to be typed over.
    void open();
    // Hides the strip, takes the highlight off the page and gives the pane the keys.
    void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Direction
    {
        Forward,
        Backward
    };
    void find(Direction direction);
    void showResult(const QWebEngineFindTextResult& result);

    QWebEngineView& pane_;
    QLineEdit* findBox_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    // Only the answer to the latest request is shown; earlier ones may still come.
    quint64 latestRequest_ = 0;
};

} // namespace lexivane
