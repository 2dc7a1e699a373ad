#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lexivane {

class SaveAllRun;

// The window of a Save All run: "N of M saved, K failed", the keyword being saved,
// a bar, the time left and Cancel; at the end it becomes the run's summary, with
// the failures in a list the user can copy. Closing it cancels the run.
class SaveAllWindow final : public QDialog
{
    Q_OBJECT
public:
    SaveAllWindow(SaveAllRun& run, QWidget* parent = nullptr);

    // "About 3 min left" and the like.
    static QString timeLeftText(qint64 ms);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress();
    void showSummary();
    void growToHoldItsContents();

    SaveAllRun& run_;
    QLabel* status_ = nullptr;
    QLabel* keyword_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* timeLeft_ = nullptr;
    QPlainTextEdit* failures_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace lexivane
