#pragma once

#include <QTableView>

namespace lexivane {

// The keyword list: one column of keywords under its header, one row each, one
// selected at a time, none editable. It is a table view because a table keeps
// its rows as sections of one height and never lays them out one by one: it
// shows 920,000 matches of a one-letter text in about 2 ms, where a tree view
// walks every row first (about 20 ms), and that walk was most of a key press's
// time when the list follows the typing. What a table does differently from a
// list is undone here: Tab leaves it, Home and End go to the first and last
// keyword, the header stays plain and rows are as tall as their text.
class KeywordListView final : public QTableView
{
    Q_OBJECT
public:
    explicit KeywordListView(QWidget* parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent* event) override;

private:
    void fitRowHeight();
};

} // namespace lexivane
