/*
 * Builds a find strip (label, box, Previous and Next, result label, Close) over a web pane and
 * drives the pane's findText from typing, Enter, the buttons, and the F3 and Escape keys caught by
 * an event filter on the box. Every search and every dismissal raises a request counter. An answer
 * then comes back asynchronously, and it is shown only if no later request came since and the
 * strip still exists. An empty box or a dismissal searches for the empty string, which takes the
 * highlight off the page.
 */
#include "FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

namespace lexivane {

FindBar::FindBar(QWebEngineView& pane, QWidget* parent) : QWidget(parent), pane_(pane)
{
    setObjectName(QStringLiteral("findBar"));
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);

    // The ampersand makes Alt+N a mnemonic, and the buddy set below sends that focus to the find
    // box.
    auto* label = new QLabel(QStringLiteral("Fi&nd:"), this);
    findBox_ = new QLineEdit(this);
    findBox_->setObjectName(QStringLiteral("findBox"));
    label->setBuddy(findBox_);
    resultLabel_ = new QLabel(this);
    resultLabel_->setObjectName(QStringLiteral("findResult"));
    const auto button = [this](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    QToolButton* previous = button("findPreviousButton", QStringLiteral("Previous"),
                                   QStringLiteral("Previous match (Shift+F3)"));
    QToolButton* next =
        button("findNextButton", QStringLiteral("Next"), QStringLiteral("Next match (F3)"));
    QToolButton* closeButton =
        button("findCloseButton", QStringLiteral("Close"), QStringLiteral("Close (Escape)"));

    row->addWidget(label);
    row->addWidget(findBox_, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(resultLabel_);
    row->addWidget(closeButton);

    // textEdited fires only for the user's own edits, so the selectAll in open() does not start a
    // search.
    connect(findBox_, &QLineEdit::textEdited, this, [this] { find(Direction::Forward); });
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { find(Direction::Forward); });
    connect(next, &QToolButton::clicked, this, [this] { find(Direction::Forward); });
    connect(previous, &QToolButton::clicked, this, [this] { find(Direction::Backward); });
    connect(closeButton, &QToolButton::clicked, this, &FindBar::dismiss);
    // The filter lets F3, Shift+F3 and Escape act while the box has the keys, before the line edit
    // sees them.
    findBox_->installEventFilter(this);
    // The strip starts hidden and appears only through open().
    hide();
}

void FindBar::open()
{
    show();
    raise();
    findBox_->setFocus(Qt::ShortcutFocusReason);
    findBox_->selectAll();
}

void FindBar::dismiss()
{
    hide();
    // Raising the counter makes any answer still on its way stale, so a late "n of m" cannot come
    // back onto the hidden strip.
    ++latestRequest_;
    // An empty search takes the highlight off the page.
    pane_.findText(QString());
    resultLabel_->clear();
    pane_.setFocus();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != findBox_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() == Qt::Key_F3) {
        find(press->modifiers() & Qt::ShiftModifier ? Direction::Backward : Direction::Forward);
        // Returning true consumes the key so the line edit never handles it.
        return true;
    }
    if (press->key() == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::find(Direction direction)
{
    const QString text = findBox_->text();
    // The counter rises before the empty check, so clearing the box also drops answers to earlier
    // searches.
    const quint64 request = ++latestRequest_;
    if (text.isEmpty()) {
        pane_.findText(QString());
        resultLabel_->clear();
        return;
    }
    const QWebEnginePage::FindFlags flags = direction == Direction::Backward
                                                ? QWebEnginePage::FindBackward
                                                : QWebEnginePage::FindFlags();
    // The guarded pointer lets an answer that arrives after the strip is destroyed do nothing.
    QPointer<FindBar> self(this);
    pane_.findText(text, flags, [self, request](const QWebEngineFindTextResult& result) {
        // Typing "ab" sends request 1 for "a" and then request 2 for "ab"; if the answer to 1
        // arrives after that, latestRequest_ is 2 and the answer is dropped.
        if (self && request == self->latestRequest_)
            self->showResult(result);
    });
}

void FindBar::showResult(const QWebEngineFindTextResult& result)
{
    // Zero matches shows "No matches"; otherwise the active match and the total fill the label, as
    // in "3 of 7".
    if (result.numberOfMatches() == 0)
        resultLabel_->setText(QStringLiteral("No matches"));
    else
        resultLabel_->setText(
            QStringLiteral("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
}

} // namespace lexivane
