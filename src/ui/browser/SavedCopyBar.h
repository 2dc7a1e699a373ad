#pragma once

#include <QDateTime>
#include <QWidget>

class QLabel;
class QPushButton;

namespace lexivane {

// The bar above a pane that shows a saved copy: when it was saved, and a button
// back to the live page ("Try Again" after a failed load, "Load the Live Page"
// when the copy was shown first by choice).
class SavedCopyBar final : public QWidget
{
    Q_OBJECT
public:
    enum class Reason
    {
        // The live page could not be loaded now.
        LoadFailed,
        // The user reads saved copies first, or chose the copy.
        Chosen,
        // The live page loaded while the user was reading the copy, and waits.
        LiveReady
    };

    explicit SavedCopyBar(QWidget* parent = nullptr);

    void showFor(const QDateTime& savedAt, Reason reason);
    QString text() const;

Q_SIGNALS:
    void liveRequested();

private:
    QLabel* label_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace lexivane
