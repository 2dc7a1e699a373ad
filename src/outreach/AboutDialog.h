#pragma once

#include "platform/AppContext.h"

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
    explicit AboutDialog(AppContext& context, QWidget* parent = nullptr);

    QLabel* iconLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* purposeLabel = nullptr;
    QFrame* separatorLine = nullptr;
    QLabel* fullBrandingOfferText = nullptr;
    ClickableLabel* fullBrandingDetailsLink = nullptr;
    ClickableLabel* productPageLink = nullptr;
    ClickableLabel* homePageLink = nullptr;
    QPushButton* okButton = nullptr;

private:
    AppContext& context_;
};

} // namespace lexivane
