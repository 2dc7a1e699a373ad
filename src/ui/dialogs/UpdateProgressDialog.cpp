/*
 * Runs the progress window shown after an update. Showing it loads the bar and starts the timer,
 * and each timeout asks progressTick for the next bar value from the caller's tick counter, the
 * step count and the work-done flag. No value means the bar is hidden and the dialog accepted.
 * done() stops the timer and resets the counter and the loaded flag on every way of closing, so
 * the next showEvent loads again.
 */
#include "UpdateProgressDialog.h"

#include "core/platform/ProgramVersion.h"
#include "core/update/ProgressPace.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lexivane {

UpdateProgressDialog::UpdateProgressDialog(int& tickCounter, QWidget* parent,
                                           std::chrono::milliseconds tickInterval)
    : QDialog(parent), ticks_(tickCounter), tickInterval_(tickInterval)
{
    setObjectName(QStringLiteral("UpdateProgressDialog"));
    setWindowTitle(kWindowCaption);

    pleaseWaitLabel_ =
        new QLabel(QStringLiteral("Please wait while Dictionary is Updating ...."), this);
    pleaseWaitLabel_->setObjectName(QStringLiteral("pleaseWaitLabel"));
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setMinimum(0);
    progressBar_->setValue(0);
    // The caption is "Click" until load renames it. With autoDefault off, Return does not press
    // the button.
    showProgressButton_ = new QPushButton(QStringLiteral("Click"), this);
    showProgressButton_->setObjectName(QStringLiteral("showProgressButton"));
    showProgressButton_->setAutoDefault(false);
    tickTimer_ = new QTimer(this);
    tickTimer_->setObjectName(QStringLiteral("tickTimer"));
    connect(tickTimer_, &QTimer::timeout, this, &UpdateProgressDialog::tick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pleaseWaitLabel_);
    layout->addWidget(progressBar_);
    layout->addWidget(showProgressButton_, 0, Qt::AlignHCenter);
    setFixedWidth(320);
}

void UpdateProgressDialog::setWaitText(const QString& text)
{
    pleaseWaitLabel_->setText(text);
}

void UpdateProgressDialog::showEvent(QShowEvent* event)
{
    // Loads only on the first show after construction or after done(). Later shows of a window
    // that is still open keep the bar where it is.
    if (!loaded_)
        load();
    QDialog::showEvent(event);
}

void UpdateProgressDialog::load()
{
    loaded_ = true;
    showProgressButton_->setText(QStringLiteral("Show Progress"));
    stepCount_ = kProgressSteps;
    progressBar_->setMaximum(stepCount_);
    progressBar_->setValue(0);
    progressBar_->setVisible(false);
    tickTimer_->stop();
    tickTimer_->setInterval(tickInterval_);
    progressBar_->setVisible(true);
    tickTimer_->start();
}

void UpdateProgressDialog::tick()
{
    // progressTick is given the shared counter, the step count and the work-done flag. A value
    // goes on the bar, and none closes the window.
    const std::optional<int> value = progressTick(ticks_, stepCount_, workDone_);
    if (!value) {
        tickTimer_->stop();
        progressBar_->setVisible(false);
        accept();
        return;
    }
    progressBar_->setValue(*value);
}

void UpdateProgressDialog::done(int result)
{
    // Closed by the last tick or early by the user: either way the next showing
    // starts from the beginning.
    tickTimer_->stop();
    // ticks_ refers to the caller's int, so this reset is seen by the caller and by any later
    // dialog built on the same counter.
    ticks_ = 0;
    loaded_ = false;
    QDialog::done(result);
}

} // namespace lexivane
