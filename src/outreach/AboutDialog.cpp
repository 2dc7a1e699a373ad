#include "AboutDialog.h"

#include "OpenWebPage.h"
#include "platform/ClickableLabel.h"
#include "platform/ProgramVersion.h"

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

QLabel* textLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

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

AboutDialog::AboutDialog(AppContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(kWindowCaption);
    setModal(true);

    iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    titleLabel = textLabel("titleLabel", kWindowCaption, this);
    QFont title = titleLabel->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.4);
    titleLabel->setFont(title);
    purposeLabel = textLabel("purposeLabel", kPurpose, this);
    separatorLine = new QFrame(this);
    separatorLine->setObjectName(QStringLiteral("separatorLine"));
    separatorLine->setFrameShape(QFrame::HLine);
    separatorLine->setFrameShadow(QFrame::Sunken);
    fullBrandingOfferText = textLabel("fullBrandingOfferText", kOffer, this);
    purposeLabel->setFixedWidth(kTextWidth);
    fullBrandingOfferText->setFixedWidth(kTextWidth);
    fullBrandingDetailsLink =
        linkLabel("fullBrandingDetailsLink", QStringLiteral("Click here for more details."), this);
    productPageLink = linkLabel("productPageLink", QStringLiteral("Click here to visit us"), this);
    const QString host = QUrl(context.endpoints.makerSite).host();
    homePageLink =
        linkLabel("homePageLink", QStringLiteral("Visit us online at %1").arg(host), this);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);

    auto* heading = new QHBoxLayout;
    heading->addWidget(iconLabel, 0, Qt::AlignTop);
    heading->addWidget(titleLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(homePageLink, 1);
    buttons->addWidget(okButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(heading);
    column->addWidget(purposeLabel);
    column->addWidget(productPageLink);
    column->addWidget(separatorLine);
    column->addWidget(fullBrandingOfferText);
    column->addWidget(fullBrandingDetailsLink);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    const auto opens = [this](ClickableLabel* label, WebPage page) {
        connect(label, &ClickableLabel::clicked, this,
                [this, page] { openWebPage(context_.desktop, context_.endpoints, page); });
    };
    opens(productPageLink, WebPage::Product);
    opens(fullBrandingDetailsLink, WebPage::FullyBranded);
    opens(homePageLink, WebPage::Home);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace lexivane
