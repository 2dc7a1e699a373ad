#pragma once

#include "Referral.h"
#include "platform/AppContext.h"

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
    explicit ReferAFriendWindow(AppContext& context, QWidget* parent = nullptr);

    // The window's load: picks one of the appeals at random.
    void load();

    // The four appeals, by number.
    static const QStringList& appeals();
    // The values of the last submission, trimmed.
    const ReferralValues& referral() const { return referral_; }

    QLabel* titleLabel = nullptr;
    QLabel* appealLabel = nullptr;
    QGroupBox* otherProgramsBox = nullptr;
    QLabel* otherProgramsText = nullptr;
    ClickableLabel* productFamilyLink = nullptr;
    QCheckBox* visitWebsiteCheckBox = nullptr;
    QGroupBox* referralBox = nullptr;
    QLineEdit* senderNameField = nullptr;
    QLineEdit* senderEmailField = nullptr;
    QLineEdit* friendNameField = nullptr;
    QLineEdit* friendEmailField = nullptr;
    QPlainTextEdit* messageField = nullptr;
    QPushButton* sendReferralButton = nullptr;
    QPushButton* exitButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void onVisitWebsiteClicked();
    void onSubmit();
    ReferralValues typedValues() const;

    AppContext& context_;
    ReferralValues referral_;
};

} // namespace lexivane
