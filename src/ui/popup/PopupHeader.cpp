/*
 * Builds the popup's header widget: a bold elided keyword, a checkable star, an "Open in Lexivane"
 * button and a checkable pin in one row, with a wrapping plain-text note beneath it that stays
 * hidden while empty. Clicks are turned into signals, and the star's state changes only when
 * setFavorite or show is called. Each call to show replaces the heading, enables the star only for
 * entries and clears the note.
 */
#include "PopupHeader.h"

#include "PopupKeys.h"
#include "ui/widgets/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexivane {

namespace {

const QString kFavoriteOff = QStringLiteral("\u2606");
const QString kFavoriteOn = QStringLiteral("\u2605");

// What a control does, with the keys that do it too.
QString withKeys(const QString& tip, const QKeySequence& keys)
{
    // NativeText writes the keys the way the platform shows them, so outside macOS the favorite
    // tooltip reads "Add to Favorites (Ctrl+D)".
    return tip + u" (" + keys.toString(QKeySequence::NativeText) + u')';
}

} // namespace

PopupHeader::PopupHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("popupHeader"));
    // The outer layout stacks the row of controls above the note.
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(6, 4, 6, 4);
    lines->setSpacing(2);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);

    keyword_ = new ElidedLabel(this);
    keyword_->setObjectName(QStringLiteral("keywordLabel"));
    // The bold font starts from the label's own font, so only the weight changes.
    QFont bold = keyword_->font();
    bold.setBold(true);
    keyword_->setFont(bold);

    // The controls take the keyboard by Tab only: a click leaves it in the page,
    // where Escape and the shortcuts act.
    favorite_ = new QToolButton(this);
    favorite_->setObjectName(QStringLiteral("favoriteButton"));
    favorite_->setCheckable(true);
    favorite_->setText(kFavoriteOff);
    favorite_->setToolTip(withKeys(QStringLiteral("Add to Favorites"), kPopupFavoriteKeys));
    favorite_->setAccessibleName(QStringLiteral("Favorite"));
    favorite_->setFocusPolicy(Qt::TabFocus);
    // The command decides; the button shows what it decided.
    connect(favorite_, &QToolButton::clicked, this, [this] {
        // A checkable button has already flipped its state when clicked is emitted. Flipping it
        // back leaves the star as it was until setFavorite reports the outcome, and its glyph is
        // not touched here.
        favorite_->setChecked(!favorite_->isChecked());
        Q_EMIT favoriteToggleRequested();
    });

    openInMain_ = new QPushButton(QStringLiteral("Open in Lexivane"), this);
    openInMain_->setObjectName(QStringLiteral("openInMainButton"));
    openInMain_->setToolTip(
        withKeys(QStringLiteral("Show this in the main window"), kPopupOpenInMainKeys));
    openInMain_->setFocusPolicy(Qt::TabFocus);
    // This keeps Return from pressing the button as a default button.
    openInMain_->setAutoDefault(false);
    // The star gets no button shortcut, so its keys appear only in its tooltip.
    openInMain_->setShortcut(kPopupOpenInMainKeys);
    connect(openInMain_, &QPushButton::clicked, this, &PopupHeader::openInMainRequested);

    pin_ = new QToolButton(this);
    pin_->setObjectName(QStringLiteral("pinButton"));
    pin_->setCheckable(true);
    pin_->setText(QStringLiteral("Pin"));
    pin_->setToolTip(
        withKeys(QStringLiteral("Keep this window open when it loses the focus"), kPopupPinKeys));
    pin_->setAccessibleName(QStringLiteral("Pin"));
    pin_->setFocusPolicy(Qt::TabFocus);
    pin_->setShortcut(kPopupPinKeys);

    // Stretch 1 gives the keyword all the spare width, and the buttons keep their natural size.
    layout->addWidget(keyword_, 1);
    layout->addWidget(favorite_);
    layout->addWidget(openInMain_);
    layout->addWidget(pin_);
    lines->addLayout(layout);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("popupNote"));
    // Plain text shows a note containing "<" or "&" literally.
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->hide();
    lines->addWidget(note_);
}

void PopupHeader::show(const QString& heading, bool isEntry, bool favorite)
{
    keyword_->setFullText(heading);
    favorite_->setEnabled(isEntry);
    // For a non-entry the star is disabled and shown off whatever favorite says: show("x", false,
    // true) leaves it at ☆.
    setFavorite(isEntry && favorite);
    setNote({});
}

void PopupHeader::setNote(const QString& note)
{
    note_->setText(note);
    // Hiding an empty note removes its row, so the header shrinks back to a single line.
    note_->setVisible(!note.isEmpty());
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

void PopupHeader::setPinned(bool pinned)
{
    pin_->setChecked(pinned);
}

QString PopupHeader::heading() const
{
    return keyword_->fullText();
}

QString PopupHeader::note() const
{
    return note_->text();
}

} // namespace lexivane
