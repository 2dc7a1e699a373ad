#include "PopupHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace lexivane {

namespace {

const QString kFavoriteOff = QStringLiteral("\u2606");
const QString kFavoriteOn = QStringLiteral("\u2605");

} // namespace

PopupHeader::PopupHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("popupHeader"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);

    keyword_ = new QLabel(this);
    keyword_->setObjectName(QStringLiteral("keywordLabel"));
    // Dictionary text, never markup.
    keyword_->setTextFormat(Qt::PlainText);
    QFont bold = keyword_->font();
    bold.setBold(true);
    keyword_->setFont(bold);
    keyword_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    favorite_ = new QToolButton(this);
    favorite_->setObjectName(QStringLiteral("favoriteButton"));
    favorite_->setCheckable(true);
    favorite_->setText(kFavoriteOff);
    favorite_->setToolTip(QStringLiteral("Add to Favorites (Ctrl+D)"));
    favorite_->setAccessibleName(QStringLiteral("Favorite"));
    // The keyboard stays in the page, where Escape and the shortcuts act.
    favorite_->setFocusPolicy(Qt::NoFocus);
    // The command decides; the button shows what it decided.
    connect(favorite_, &QToolButton::clicked, this, [this] {
        favorite_->setChecked(!favorite_->isChecked());
        Q_EMIT favoriteToggleRequested();
    });

    openInMain_ = new QPushButton(QStringLiteral("Open in Lexivane"), this);
    openInMain_->setObjectName(QStringLiteral("openInMainButton"));
    openInMain_->setFocusPolicy(Qt::NoFocus);
    connect(openInMain_, &QPushButton::clicked, this, &PopupHeader::openInMainRequested);

    pin_ = new QToolButton(this);
    pin_->setObjectName(QStringLiteral("pinButton"));
    pin_->setCheckable(true);
    pin_->setText(QStringLiteral("Pin"));
    pin_->setToolTip(QStringLiteral("Keep this window open when it loses the focus"));
    pin_->setAccessibleName(QStringLiteral("Pin"));
    pin_->setFocusPolicy(Qt::NoFocus);

    layout->addWidget(keyword_, 1);
    layout->addWidget(favorite_);
    layout->addWidget(openInMain_);
    layout->addWidget(pin_);
}

void PopupHeader::show(const QString& heading, bool isEntry, bool favorite)
{
    keyword_->setText(heading);
    keyword_->setAccessibleName(heading);
    favorite_->setEnabled(isEntry);
    setFavorite(isEntry && favorite);
}

void PopupHeader::setFavorite(bool favorite)
{
    favorite_->setChecked(favorite);
    favorite_->setText(favorite ? kFavoriteOn : kFavoriteOff);
}

bool PopupHeader::isPinned() const
{
    return pin_->isChecked();
}

QString PopupHeader::heading() const
{
    return keyword_->text();
}

} // namespace lexivane
