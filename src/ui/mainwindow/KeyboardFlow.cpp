#include "KeyboardFlow.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace lexivane {

KeyboardFlow::KeyboardFlow(QLineEdit& searchBox, QAbstractItemView& keywordList,
                           std::function<void()> showEntry, QObject* parent)
    : QObject(parent), searchBox_(searchBox), keywordList_(keywordList),
      showEntry_(std::move(showEntry))
{
    searchBox_.installEventFilter(this);
    keywordList_.installEventFilter(this);
}

void KeyboardFlow::focusSearchBoxSelected()
{
    searchBox_.setFocus(Qt::ShortcutFocusReason);
    searchBox_.selectAll();
}

bool KeyboardFlow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* press = static_cast<QKeyEvent*>(event);
    if (watched == &keywordList_ && isTyping(*press)) {
        typeIntoSearchBox(*press);
        return true;
    }
    // Keys with Ctrl, Alt or Shift keep their usual meaning (Shift+Down selects text).
    if (press->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (watched == &searchBox_)
        return searchBoxKey(press->key());
    if (watched == &keywordList_)
        return keywordListKey(press->key());
    return false;
}

bool KeyboardFlow::isTyping(const QKeyEvent& press)
{
    if (press.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = press.text();
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

void KeyboardFlow::typeIntoSearchBox(QKeyEvent& press)
{
    // The key goes on to the box as if typed there, after what it holds, so that
    // everything that follows typing (the filter among it) follows this key too.
    searchBox_.setFocus(Qt::OtherFocusReason);
    searchBox_.deselect();
    searchBox_.end(false);
    QCoreApplication::sendEvent(&searchBox_, &press);
}

bool KeyboardFlow::searchBoxKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_PageDown: {
        QAbstractItemModel* model = keywordList_.model();
        if (model->rowCount() == 0)
            return false;
        const QModelIndex first = model->index(0, 0);
        keywordList_.setFocus(Qt::OtherFocusReason);
        keywordList_.selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
        keywordList_.scrollTo(first);
        return true;
    }
    case Qt::Key_Escape:
        // An empty box lets Escape go on to whatever else wants it.
        if (searchBox_.text().isEmpty())
            return false;
        searchBox_.clear();
        return true;
    default:
        return false;
    }
}

bool KeyboardFlow::keywordListKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        showEntry_();
        return true;
    case Qt::Key_Escape:
        // Not a Tab-like reason: the box keeps its text and cursor unselected.
        searchBox_.setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

} // namespace lexivane
