#pragma once

#include "core/update/ProgressPace.h"

#include <QDialog>
#include <chrono>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace lexivane {

// The progress window shown after an update: a bar that fills at a fixed pace and
// a window that closes itself once the bar is full. It reports no real progress.
// The tick counter belongs to the caller and outlives the window; every way of
// closing the window sets it back to 0, so the next showing starts from an empty bar.
class UpdateProgressDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTickInterval{100};

    // `tickInterval` is the timer's pace once the window loads; tests shorten it.
    explicit UpdateProgressDialog(int& tickCounter, QWidget* parent = nullptr,
                                  std::chrono::milliseconds tickInterval = kTickInterval);
    // The window for other work of the same kind (an import), saying what it waits for.
    void setWaitText(const QString& text);
    // Whether the work the window is shown for is done (so it is at first). While
    // it is not, the window stays open with a full bar; once it is, the next tick
    // after the last step closes it.
    void setWorkDone(bool done) { workDone_ = done; }

    // One timer tick: the next value on the bar, or the close after the last one.
    void tick();
    int stepCount() const { return stepCount_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* pleaseWaitLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QTimer* tickTimer_ = nullptr;
    QPushButton* showProgressButton_ = nullptr;

    void load();

    int& ticks_;
    std::chrono::milliseconds tickInterval_;
    int stepCount_ = kProgressSteps;
    bool loaded_ = false;
    bool workDone_ = true;
};

} // namespace lexivane
