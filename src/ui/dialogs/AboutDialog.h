#pragma once

#include "core/platform/AppContext.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace lexivane {

class ClickableLabel;

// The About window: the program's name and purpose, the fully-branded offer and
// two links to the maker's site. Shown modal; every showing is a new window.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(const AppContext& context, QWidget* parent = nullptr);

private:
    QLabel* iconLabel_ = nullptr;
    QLabel* purposeLabel_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* fullBrandingOfferText_ = nullptr;
    QFrame* separatorLine_ = nullptr;
    ClickableLabel* productPageLink_ = nullptr;
    ClickableLabel* fullBrandingDetailsLink_ = nullptr;
    ClickableLabel* homePageLink_ = nullptr;
    QPushButton* okButton_ = nullptr;

    const AppContext& context_;
};

} // namespace lexivane
