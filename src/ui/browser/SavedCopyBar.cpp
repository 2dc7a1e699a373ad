/*
 * Builds the bar that tells the user a pane shows a saved copy. showFor fills in the note and the
 * button's text for the given reason and then shows the bar, and a click on the button is passed
 * on as liveRequested. The bar starts hidden.
 */
#include "SavedCopyBar.h"

#include "core/offline/SavedSearchPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace lexivane {

SavedCopyBar::SavedCopyBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("savedCopyBar"));
    setAutoFillBackground(true);
    // The tooltip background and tooltip text roles are used as a pair, so the note stays readable
    // on the bar's background under any palette.
    setBackgroundRole(QPalette::ToolTipBase);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("savedCopyText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setForegroundRole(QPalette::ToolTipText);
    // A long note takes a second line, not a wider window.
    label_->setWordWrap(true);
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("savedCopyButton"));
    // The bar never takes the keyboard from the page or the search box by itself.
    button_->setFocusPolicy(Qt::TabFocus);
    // The stretch of 1 gives the label all the spare width, so the button keeps its own size at
    // the right end.
    layout->addWidget(label_, 1);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, &SavedCopyBar::liveRequested);
    hide();
}

void SavedCopyBar::showFor(const QDateTime& savedAt, Reason reason)
{
    QString text = u"Saved copy from " + savedTimeText(savedAt);
    // Only LoadFailed adds this clause and gets Try Again; Chosen and LiveReady both show the
    // plain note with Load the Live Page.
    if (reason == Reason::LoadFailed)
        text += u" \u00b7 This page could not be loaded now";
    label_->setText(text);
    // The accessible name carries the same text, so a screen reader announces the whole note.
    setAccessibleName(text);
    button_->setText(reason == Reason::LoadFailed ? QStringLiteral("Try Again")
                                                  : QStringLiteral("Load the Live Page"));
    show();
}

QString SavedCopyBar::text() const
{
    return label_->text();
}

} // namespace lexivane
