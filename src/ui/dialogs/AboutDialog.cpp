/*
 * Builds the modal About dialog. From the top it holds an icon and a bold title, the program's
 * purpose, a product-page link, a separator, an offer with a link to its details, and a row with
 * the home-page link and the OK button. Each link opens its web page through the desktop and
 * endpoints held in the context, and OK accepts the dialog. The layout's fixed-size constraint
 * makes the dialog take exactly the size of its contents.
 */
#include "AboutDialog.h"

#include "core/outreach/OpenWebPage.h"
#include "core/platform/ProgramVersion.h"
#include "ui/widgets/ClickableLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace lexivane {

namespace {

// Wrapped texts get a fixed width, so the window can size itself to their height.
constexpr int kTextWidth = 400;

const QString kPurpose = QStringLiteral(
    "Lexivane Software is a collection of all possible Occult related words. This software is "
    "an easy reference of words and definitions related to occult, metaphysics, witchcraft and "
    "pagan. All rights to this program are reserved by Orvendal Softwares.");
const QString kOffer = QStringLiteral(
    "Home Business Opportunity. Start your own Internet business and make money online. Get "
    "this software fully branded for your website.");

// Makes a word-wrapped label; the caller fixes its width where the text is long.
QLabel* textLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// Makes a label that looks like a link, with a pointing hand and an underlined font. The caller
// wires up its click.
ClickableLabel* linkLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new ClickableLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

} // namespace

AboutDialog::AboutDialog(const AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(kWindowCaption);
    setModal(true);

    iconLabel_ = new QLabel(this);
    iconLabel_->setObjectName(QStringLiteral("iconLabel"));
    // Uses the style's own information icon, drawn at 48 by 48.
    iconLabel_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    titleLabel_ = textLabel("titleLabel", kWindowCaption, this);
    QFont title = titleLabel_->font();
    title.setBold(true);
    // Sets the title to 1.4 times the default size; a 9-point font becomes 12.6 points.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    titleLabel_->setFont(title);
    purposeLabel_ = textLabel("purposeLabel", kPurpose, this);
    separatorLine_ = new QFrame(this);
    separatorLine_->setObjectName(QStringLiteral("separatorLine"));
    separatorLine_->setFrameShape(QFrame::HLine);
    separatorLine_->setFrameShadow(QFrame::Sunken);
    fullBrandingOfferText_ = textLabel("fullBrandingOfferText", kOffer, this);
    // Only the two long texts get kTextWidth. With the fixed-size layout, the dialog's width
    // follows from them and from the widest other row.
    purposeLabel_->setFixedWidth(kTextWidth);
    fullBrandingOfferText_->setFixedWidth(kTextWidth);
    fullBrandingDetailsLink_ =
        linkLabel("fullBrandingDetailsLink", QStringLiteral("Click here for more details."), this);
    productPageLink_ = linkLabel("productPageLink", QStringLiteral("Click here to visit us"), this);
    // Only the host of makerSite is shown, so any path is left out. An address with no host leaves
    // the text ending after "at ".
    const QString host = QUrl(context.endpoints.makerSite).host();
    homePageLink_ =
        linkLabel("homePageLink", QStringLiteral("Visit us online at %1").arg(host), this);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    // Being the default button, OK is pressed when Enter is hit in the dialog.
    okButton_->setDefault(true);

    auto* heading = new QHBoxLayout;
    heading->addWidget(iconLabel_, 0, Qt::AlignTop);
    heading->addWidget(titleLabel_, 1);
    auto* buttons = new QHBoxLayout;
    // The link takes the row's stretch, which pushes OK to the right end.
    buttons->addWidget(homePageLink_, 1);
    buttons->addWidget(okButton_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(heading);
    column->addWidget(purposeLabel_);
    column->addWidget(productPageLink_);
    column->addWidget(separatorLine_);
    column->addWidget(fullBrandingOfferText_);
    column->addWidget(fullBrandingDetailsLink_);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // page is captured by value, so each link keeps its own web page, while context_ is read only
    // when the link is clicked.
    const auto opens = [this](ClickableLabel* label, WebPage page) {
        connect(label, &ClickableLabel::clicked, this,
                [this, page] { openWebPage(context_.desktop, context_.endpoints, page); });
    };
    opens(productPageLink_, WebPage::Product);
    opens(fullBrandingDetailsLink_, WebPage::FullyBranded);
    opens(homePageLink_, WebPage::Home);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace lexivane
