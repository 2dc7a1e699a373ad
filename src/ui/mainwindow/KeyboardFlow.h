#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;

namespace lexivane {

// The keys that move a lookup between the search box and the keyword list
// without the mouse: Down or Page Down from the box into the list on its first
// keyword, Return in the list for its entry, Escape in the list back to the box,
// Escape in the box to empty it; what is typed in the list goes on in the box. The main window owns
// it and hands it its two controls; the entry is shown through the window's own double-click path.
class KeyboardFlow final : public QObject
{
    Q_OBJECT
public:
    KeyboardFlow(QLineEdit& searchBox, QAbstractItemView& keywordList,
                 std::function<void()> showEntry, QObject* parent);

    // Ctrl+L: the search box with its text selected, ready to be typed over.
    void focusSearchBoxSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key that writes text (a letter, a digit, a blank, with Shift or not).
    static bool isTyping(const QKeyEvent& press);
    void typeIntoSearchBox(QKeyEvent& press);
    bool searchBoxKey(int key);
    bool keywordListKey(int key);

    QLineEdit& searchBox_;
    QAbstractItemView& keywordList_;
    std::function<void()> showEntry_;
};

} // namespace lexivane
