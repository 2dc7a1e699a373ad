#pragma once

#include "core/outreach/Referral.h"
#include "core/platform/AppContext.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lexivane {

class ClickableLabel;

// The refer-a-friend window that takes the main window's place when it closes: an
// appeal to visit the maker's site, links to it, and a form that sends a referral
// through the maker's site. Closing it ends the program.
class ReferAFriendWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ReferAFriendWindow(const AppContext& context, QWidget* parent = nullptr);

    // The window's load: picks one of the appeals at random.
    void load();

    // The four appeals, by number.
    static const QStringList& appeals();
    // The values of the last submission, trimmed.
    const ReferralValues& referral() const { return referral_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* titleLabel_ = nullptr;
    QLabel* appealLabel_ = nullptr;
    QGroupBox* otherProgramsBox_ = nullptr;
    QLabel* otherProgramsText_ = nullptr;
    ClickableLabel* productFamilyLink_ = nullptr;
    QCheckBox* visitWebsiteCheckBox_ = nullptr;
    QGroupBox* referralBox_ = nullptr;
    QLineEdit* senderNameField_ = nullptr;
    QLineEdit* senderEmailField_ = nullptr;
    QLineEdit* friendNameField_ = nullptr;
    QLineEdit* friendEmailField_ = nullptr;
    QPlainTextEdit* messageField_ = nullptr;
    QPushButton* sendReferralButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;

    void buildControls();
    void onVisitWebsiteClicked();
    void onSubmit();
    ReferralValues typedValues() const;

    const AppContext& context_;
    ReferralValues referral_;
};

} // namespace lexivane
