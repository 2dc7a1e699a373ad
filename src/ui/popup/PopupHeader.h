#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace lexivane {

class ElidedLabel;

// The popup's top line: the keyword, the favorite star, "Open in Lexivane" and the
// pin; under it, a note on what is shown, when there is one. It shows what it is
// told and says what the user clicked. However long the keyword or the note, the
// header asks for no more width: the keyword is cut short with "…" and the note
// wraps.
class PopupHeader final : public QWidget
{
    Q_OBJECT
public:
    explicit PopupHeader(QWidget* parent = nullptr);

    // The heading; the star is offered only for an entry. The note goes.
    void show(const QString& heading, bool isEntry, bool favorite);
    // A line under the heading; empty hides it.
    void setNote(const QString& note);
    void setFavorite(bool favorite);
    bool isPinned() const;
    void setPinned(bool pinned);
    QString heading() const;
    QString note() const;

Q_SIGNALS:
    void favoriteToggleRequested();
    void openInMainRequested();

private:
    ElidedLabel* keyword_ = nullptr;
    QToolButton* favorite_ = nullptr;
    QPushButton* openInMain_ = nullptr;
    QToolButton* pin_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace lexivane
