#include "SaveAllWindow.h"

#include "SaveAllRun.h"
#include "core/pages/SizeText.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <cmath>

namespace lexivane {

namespace {

// The height that shows this many lines of the box's text without a scroll bar.
int failureLinesHeight(const QPlainTextEdit& box, int lines)
{
    const QMargins margins = box.contentsMargins();
    return lines * box.fontMetrics().lineSpacing() +
           2 * int(std::ceil(box.document()->documentMargin())) + margins.top() + margins.bottom();
}

} // namespace

SaveAllWindow::SaveAllWindow(SaveAllRun& run, QWidget* parent) : QDialog(parent), run_(run)
{
    setObjectName(QStringLiteral("SaveAllWindow"));
    setWindowTitle(QStringLiteral("Saving Entries for Offline Reading"));
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    keyword_ = new QLabel(this);
    keyword_->setObjectName(QStringLiteral("keyword"));
    // A keyword is text, never markup.
    keyword_->setTextFormat(Qt::PlainText);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("bar"));
    bar_->setRange(0, int(std::max<qsizetype>(1, run_.total())));
    // How far the run got, saved or failed: a share would read as the share saved.
    bar_->setFormat(QStringLiteral("%v of %m pages tried"));
    timeLeft_ = new QLabel(this);
    timeLeft_->setObjectName(QStringLiteral("timeLeft"));
    failures_ = new QPlainTextEdit(this);
    failures_->setObjectName(QStringLiteral("failures"));
    failures_->setReadOnly(true);
    failures_->setAccessibleName(QStringLiteral("Pages not saved"));
    // Lines wrap, long addresses anywhere, so nothing is ever wider than the box;
    // a horizontal bar would only show for a moment while new text is laid out,
    // taking a line of the eight.
    failures_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    failures_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A run's failures are read at a glance: eight lines without scrolling.
    failures_->setMinimumHeight(failureLinesHeight(*failures_, 8));
    failures_->hide();
    button_ = new QPushButton(QStringLiteral("Cancel"), this);
    button_->setObjectName(QStringLiteral("button"));
    for (QWidget* widget : {static_cast<QWidget*>(status_), static_cast<QWidget*>(keyword_),
                            static_cast<QWidget*>(bar_), static_cast<QWidget*>(timeLeft_),
                            static_cast<QWidget*>(failures_)})
        layout->addWidget(widget);
    layout->addWidget(button_, 0, Qt::AlignRight);
    setMinimumWidth(420);

    connect(button_, &QPushButton::clicked, this, [this] {
        if (run_.isFinished())
            close();
        else
            run_.cancel();
    });
    connect(&run_, &SaveAllRun::progressed, this, &SaveAllWindow::showProgress);
    connect(&run_, &SaveAllRun::finished, this, &SaveAllWindow::showSummary);
    if (run_.isFinished())
        showSummary();
    else
        showProgress();
}

QString SaveAllWindow::timeLeftText(qint64 ms)
{
    if (ms < 0)
        return QStringLiteral("Estimating the time left");
    const qint64 seconds = (ms + 999) / 1000;
    if (seconds < 60)
        return QStringLiteral("About %1 s left").arg(seconds);
    const qint64 minutes = (seconds + 59) / 60;
    if (minutes < 120)
        return QStringLiteral("About %1 min left").arg(minutes);
    return QStringLiteral("About %1 h left").arg((minutes + 30) / 60);
}

void SaveAllWindow::showProgress()
{
    if (run_.isFinished())
        return;
    status_->setText(QStringLiteral("%1 of %2 saved, %3 failed")
                         .arg(run_.savedCount())
                         .arg(run_.total())
                         .arg(run_.failedCount()));
    keyword_->setText(run_.currentKeyword());
    bar_->setValue(run_.savedCount() + run_.failedCount());
    timeLeft_->setText(timeLeftText(run_.msLeft()));
}

void SaveAllWindow::showSummary()
{
    QString summary = run_.wasCancelled() ? QStringLiteral("Cancelled. ") : QString();
    // The unreachable site's reason is a whole message, and says what the next run does.
    const bool ownSentence = run_.stopReason() == kSiteUnreachableStop;
    if (ownSentence)
        summary = run_.stopReason() + u' ';
    else if (!run_.stopReason().isEmpty())
        summary = QStringLiteral("Saving stopped: %1. ").arg(run_.stopReason());
    // The figures of this run apart from what is saved overall, which includes
    // the runs before.
    summary += QStringLiteral("This run: %1 of %2 pages saved, taking %3")
                   .arg(run_.savedCount())
                   .arg(run_.total())
                   .arg(sizeText(run_.savedBytes()));
    if (run_.failedCount() > 0)
        summary += QStringLiteral("; %1 failed, listed below").arg(run_.failedCount());
    const qint64 inAll = run_.savedInAll();
    summary += QStringLiteral(". In all: %1 %2 saved for offline reading.")
                   .arg(inAll)
                   .arg(inAll == 1 ? QStringLiteral("entry is") : QStringLiteral("entries are"));
    if (run_.wasCancelled() || (!run_.stopReason().isEmpty() && !ownSentence))
        summary += QStringLiteral(" The next run saves the rest.");
    status_->setText(summary);
    keyword_->hide();
    timeLeft_->hide();
    bar_->setValue(int(run_.savedCount() + run_.failedCount()));
    QStringList lines;
    for (const SaveAllFailure& failure : run_.failures())
        lines.append(failure.keyword + u": " + failure.reason + u" (" + failure.address + u')');
    failures_->setPlainText(lines.join(u'\n'));
    failures_->setVisible(!lines.isEmpty());
    button_->setText(QStringLiteral("Close"));
    growToHoldItsContents();
}

void SaveAllWindow::growToHoldItsContents()
{
    // The summary wraps over more lines than the progress did, and the list
    // comes: the window grows to hold both above the button. Its layout's minimum
    // counts no wrapped text, so it would not.
    QLayout* contents = layout();
    contents->activate();
    const int needed = contents->hasHeightForWidth() ? contents->totalHeightForWidth(width())
                                                     : contents->totalSizeHint().height();
    if (height() < needed)
        resize(width(), needed);
}

void SaveAllWindow::reject()
{
    run_.cancel();
    QDialog::reject();
}

void SaveAllWindow::closeEvent(QCloseEvent* event)
{
    run_.cancel();
    QDialog::closeEvent(event);
}

} // namespace lexivane
