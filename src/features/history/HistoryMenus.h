#pragma once

#include "ui/widgets/PreparedMenu.h"

#include <QObject>
#include <QSet>
#include <functional>

class QAction;
class QWidget;

namespace lexivane {

class HistoryAndFavorites;

// The "His&tory" and "F&avorites" menus. Their lists follow the history and the
// favorites at once; what their items ask for goes out as signals, for the
// commands to carry out.
class HistoryMenus final : public QObject
{
    Q_OBJECT
public:
    // keepHistory tells whether history is being kept now; parent owns the menus,
    // which its menu bar shows.
    HistoryMenus(HistoryAndFavorites& lists, std::function<bool()> keepHistory, QWidget* parent);

    QMenu* historyMenu() const { return history_; }
    QMenu* favoritesMenu() const { return favorites_; }

    // Back and Forward, enabled where the home pane can go.
    void setNavigation(bool canGoBack, bool canGoForward);
    // The toggling item: disabled without a keyword to act on, else saying what
    // choosing it will do.
    void setFavoriteToggle(bool hasKeyword, bool isFavorite);
    // After Keep History was switched.
    void refreshHistory();

Q_SIGNALS:
    void backRequested();
    void forwardRequested();
    // A keyword of either menu, to be shown as Display would show it.
    void keywordChosen(const QString& keyword);
    void showAllHistoryRequested();
    void toggleFavoriteRequested();
    void showAllFavoritesRequested();
    void exportFavoritesRequested();
    void importFavoritesRequested();
    // A menu is about to open: time to say where Back and Forward can go, and what
    // the toggle will do.
    void historyMenuAboutToShow();
    void favoritesMenuAboutToShow();

private:
    void buildHistoryMenu(QWidget* parent);
    void buildFavoritesMenu(QWidget* parent);
    void refreshFavorites();
    // Makes the items before the separator one per keyword, in order.
    void replaceList(QList<QAction*>& items, PreparedMenu& menu, QAction& before,
                     const QStringList& keywords, const char* objectName);
    void prepareLayoutWhenIdle(PreparedMenu& menu);

    HistoryAndFavorites& lists_;
    std::function<bool()> keepHistory_;
    PreparedMenu* history_ = nullptr;
    PreparedMenu* favorites_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* historyOff_ = nullptr;
    QAction* historyListEnd_ = nullptr;
    QAction* toggleFavorite_ = nullptr;
    QAction* favoritesListEnd_ = nullptr;
    QList<QAction*> historyItems_;
    QList<QAction*> favoriteItems_;
    // Menus whose layout is to be prepared when the interface thread is idle.
    QSet<const QMenu*> layoutPending_;
};

} // namespace lexivane
