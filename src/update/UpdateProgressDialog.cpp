#include "UpdateProgressDialog.h"

#include "ProgressPace.h"
#include "platform/ProgramVersion.h"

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

    pleaseWaitLabel =
        new QLabel(QStringLiteral("Please wait while Dictionary is Updating ...."), this);
    pleaseWaitLabel->setObjectName(QStringLiteral("pleaseWaitLabel"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMinimum(0);
    progressBar->setValue(0);
    showProgressButton = new QPushButton(QStringLiteral("Click"), this);
    showProgressButton->setObjectName(QStringLiteral("showProgressButton"));
    showProgressButton->setAutoDefault(false);
    tickTimer = new QTimer(this);
    tickTimer->setObjectName(QStringLiteral("tickTimer"));
    connect(tickTimer, &QTimer::timeout, this, &UpdateProgressDialog::tick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pleaseWaitLabel);
    layout->addWidget(progressBar);
    layout->addWidget(showProgressButton, 0, Qt::AlignHCenter);
    setFixedWidth(320);
}

void UpdateProgressDialog::showEvent(QShowEvent* event)
{
    if (!loaded_)
        load();
    QDialog::showEvent(event);
}

void UpdateProgressDialog::load()
{
    loaded_ = true;
    showProgressButton->setText(QStringLiteral("Show Progress"));
    stepCount_ = kProgressSteps;
    progressBar->setMaximum(stepCount_);
    progressBar->setValue(0);
    progressBar->setVisible(false);
    tickTimer->stop();
    tickTimer->setInterval(tickInterval_);
    progressBar->setVisible(true);
    tickTimer->start();
}

void UpdateProgressDialog::tick()
{
    const std::optional<int> value = progressTick(ticks_, stepCount_);
    if (!value) {
        tickTimer->stop();
        progressBar->setVisible(false);
        accept();
        return;
    }
    progressBar->setValue(*value);
}

void UpdateProgressDialog::done(int result)
{
    // Closed by the last tick or early by the user: either way the next showing
    // starts from the beginning.
    tickTimer->stop();
    ticks_ = 0;
    loaded_ = false;
    QDialog::done(result);
}

} // namespace lexivane
