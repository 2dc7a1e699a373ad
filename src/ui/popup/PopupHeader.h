#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace lexivane {

// The popup's top line: the keyword, the favorite star, "Open in Lexivane" and the
// pin. It shows what it is told and says what the user clicked.
class PopupHeader final : public QWidget
{
    Q_OBJECT
public:
    explicit PopupHeader(QWidget* parent = nullptr);

    // The heading; the star is offered only for an entry.
    void show(const QString& heading, bool isEntry, bool favorite);
    void setFavorite(bool favorite);
    bool isPinned() const;
    QString heading() const;

Q_SIGNALS:
    void favoriteToggleRequested();
    void openInMainRequested();

private:
    QLabel* keyword_ = nullptr;
    QToolButton* favorite_ = nullptr;
    QPushButton* openInMain_ = nullptr;
    QToolButton* pin_ = nullptr;
};

} // namespace lexivane
