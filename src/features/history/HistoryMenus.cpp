/*
 * Builds the History and Favorites menus on the parent widget and keeps their keyword items in
 * step with the HistoryAndFavorites lists. The constructor builds both menus, connects the lists'
 * change signals to the two refresh methods and runs each refresh once, so the items exist before
 * either menu first opens. Each refresh gathers keywords and hands them to replaceList, which
 * swaps only the items that differ and inserts new ones before the separator that closes the list.
 * Items and commands act only by emitting signals, and after a change prepareLayoutWhenIdle queues
 * the menu's layout for later event-loop turns.
 */
#include "HistoryMenus.h"

#include "core/history/FavoritesRules.h"
#include "core/history/HistoryAndFavorites.h"
#include "core/history/HistoryRules.h"
#include "core/history/MenuCaption.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lexivane {

namespace {

// Adds an item with its caption, object name and shortcut, and returns it for the caller to
// connect; QMenu::addAction makes the menu its owner.
QAction* command(QMenu& menu, const char* name, const QString& caption, const QKeySequence& key)
{
    QAction* a = menu.addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    return a;
}

} // namespace

HistoryMenus::HistoryMenus(HistoryAndFavorites& lists, std::function<bool()> keepHistory,
                           QWidget* parent)
    : QObject(parent), lists_(lists), keepHistory_(std::move(keepHistory))
{
    buildHistoryMenu(parent);
    buildFavoritesMenu(parent);
    // Connected only after both menus exist, since the refresh methods write to their actions; the
    // two calls below fill the lists as they stand now.
    connect(&lists_, &HistoryAndFavorites::historyChanged, this, &HistoryMenus::refreshHistory);
    connect(&lists_, &HistoryAndFavorites::favoritesChanged, this, &HistoryMenus::refreshFavorites);
    refreshHistory();
    refreshFavorites();
}

void HistoryMenus::buildHistoryMenu(QWidget* parent)
{
    // Alt+S is the Search button's.
    history_ = new PreparedMenu(QStringLiteral("His&tory"), parent);
    history_->setObjectName(QStringLiteral("historyMenu"));
    back_ = command(*history_, "historyBackAction", QStringLiteral("&Back"),
                    QKeySequence(Qt::ALT | Qt::Key_Left));
    forward_ = command(*history_, "historyForwardAction", QStringLiteral("&Forward"),
                       QKeySequence(Qt::ALT | Qt::Key_Right));
    connect(back_, &QAction::triggered, this, &HistoryMenus::backRequested);
    connect(forward_, &QAction::triggered, this, &HistoryMenus::forwardRequested);
    // Back and Forward start disabled; only a later setNavigation call enables them.
    setNavigation(false, false);
    history_->addSeparator()->setObjectName(QStringLiteral("historyMenuSeparator1"));
    // A disabled label, shown by refreshHistory only while keepHistory_ returns false.
    historyOff_ = history_->addAction(QStringLiteral("History is off"));
    historyOff_->setObjectName(QStringLiteral("historyOffAction"));
    historyOff_->setEnabled(false);
    // History keyword items are inserted before this separator, so they sit between it and the
    // first one.
    historyListEnd_ = history_->addSeparator();
    historyListEnd_->setObjectName(QStringLiteral("historyMenuSeparator2"));
    QAction* showAll =
        command(*history_, "showAllHistoryAction", QStringLiteral("Show &All History"),
                QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(showAll, &QAction::triggered, this, &HistoryMenus::showAllHistoryRequested);
    connect(history_, &QMenu::aboutToShow, this, &HistoryMenus::historyMenuAboutToShow);
}

void HistoryMenus::buildFavoritesMenu(QWidget* parent)
{
    favorites_ = new PreparedMenu(QStringLiteral("F&avorites"), parent);
    favorites_->setObjectName(QStringLiteral("favoritesMenu"));
    // Starts with the caption for false; setFavoriteToggle changes it later.
    toggleFavorite_ = command(*favorites_, "toggleFavoriteAction", favoriteToggleCaption(false),
                              QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(toggleFavorite_, &QAction::triggered, this, &HistoryMenus::toggleFavoriteRequested);
    favorites_->addSeparator()->setObjectName(QStringLiteral("favoritesMenuSeparator1"));
    // The two separators are adjacent until favorites are listed between them.
    favoritesListEnd_ = favorites_->addSeparator();
    favoritesListEnd_->setObjectName(QStringLiteral("favoritesMenuSeparator2"));
    // Like command() but without a shortcut, each item's triggered signal going straight to one of
    // this object's signals.
    const auto item = [this](const char* name, const QString& caption,
                             void (HistoryMenus::*signal)()) {
        QAction* a = favorites_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, signal);
    };
    item("showAllFavoritesAction", QStringLiteral("Show All &Favorites"),
         &HistoryMenus::showAllFavoritesRequested);
    item("exportFavoritesAction", QStringLiteral("&Export Favorites..."),
         &HistoryMenus::exportFavoritesRequested);
    item("importFavoritesAction", QStringLiteral("&Import Favorites..."),
         &HistoryMenus::importFavoritesRequested);
    connect(favorites_, &QMenu::aboutToShow, this, &HistoryMenus::favoritesMenuAboutToShow);
}

void HistoryMenus::setNavigation(bool canGoBack, bool canGoForward)
{
    back_->setEnabled(canGoBack);
    forward_->setEnabled(canGoForward);
}

void HistoryMenus::setFavoriteToggle(bool hasKeyword, bool isFavorite)
{
    // The caption for true shows only when there is a keyword and it is a favorite; without a
    // keyword the item is disabled and keeps the caption for false.
    toggleFavorite_->setText(favoriteToggleCaption(hasKeyword && isFavorite));
    toggleFavorite_->setEnabled(hasKeyword);
}

void HistoryMenus::replaceList(QList<QAction*>& items, PreparedMenu& menu, QAction& before,
                               const QStringList& keywords, const char* objectName)
{
    // Items whose keyword leads or ends both lists stay as they are: a favorite
    // added, removed or renamed, or an entry recorded, touches only the items
    // between, and a long list is not made anew at every change.
    const auto keywordOf = [](const QAction* a) {
        return a->data().toString();
    };
    // Example: items a,b,c,d and keywords a,x,d give head 1 (b differs from x) and tail 1 (d); b
    // and c are deleted and x is inserted before d, giving a,x,d.
    qsizetype head = 0;
    while (head < items.size() && head < keywords.size() &&
           keywordOf(items[head]) == keywords[head])
        ++head;
    qsizetype tail = 0;
    // The tail is bounded by what is left after the head, so the two runs never overlap: items a,a
    // against keyword a give head 1 and tail 0.
    while (tail < items.size() - head && tail < keywords.size() - head &&
           keywordOf(items[items.size() - 1 - tail]) == keywords[keywords.size() - 1 - tail])
        ++tail;
    // Nothing differs: no item is touched and no layout is queued.
    if (head == items.size() && head == keywords.size())
        return;

    // Copied before items is reassigned, so the old actions can still be deleted.
    const QList<QAction*> gone = items.mid(head, items.size() - head - tail);
    QList<QAction*> added;
    for (qsizetype i = head; i < keywords.size() - tail; ++i) {
        const QString keyword = keywords[i];
        auto* a = new QAction(menuCaption(keyword), &menu);
        a->setObjectName(QString::fromLatin1(objectName));
        a->setData(keyword);
        // The whole keyword where the caption had to be shortened.
        a->setToolTip(keyword);
        // The keyword is captured by value, so each item emits the full keyword it was made for,
        // not its possibly shortened caption.
        connect(a, &QAction::triggered, this, [this, keyword] { Q_EMIT keywordChosen(keyword); });
        added.append(a);
    }
    // Deleting a QAction also removes it from the menu that shows it.
    qDeleteAll(gone);
    // New items go before the first kept tail item, or before the closing separator when no tail
    // is kept, so the menu order matches keywords.
    menu.insertActions(tail > 0 ? items[items.size() - tail] : &before, added);
    items = items.first(head) + added + items.last(tail);
    prepareLayoutWhenIdle(menu);
}

void HistoryMenus::prepareLayoutWhenIdle(PreparedMenu& menu)
{
    // A menu lays out every item (each caption measured) the first time it opens
    // after a change, and twice at its first opening: with a thousand favorites,
    // longer than a frame. Done in two steps once the events waiting now are
    // handled, the menu opens with its layout ready.
    if (layoutPending_.contains(&menu))
        return;
    // One pending layout per menu: several changes in one event-loop pass share a single
    // preparation.
    layoutPending_.insert(&menu);
    // The raw pointer still removes the set entry after the menu is destroyed, while the QPointer
    // tells whether the menu still exists.
    QTimer::singleShot(0, this, [this, raw = &menu, m = QPointer<PreparedMenu>(&menu)] {
        layoutPending_.remove(raw);
        if (!m)
            return;
        m->layOutAhead();
        // The second step runs on a later turn with the menu as its context, so it is dropped if
        // the menu is gone.
        QTimer::singleShot(0, m, [m] {
            if (m)
                m->takeOpeningSize();
        });
    });
}

void HistoryMenus::refreshHistory()
{
    // Read at each refresh: with history off the keyword list is empty, so every history item is
    // removed and the label appears.
    const bool on = keepHistory_();
    historyOff_->setVisible(!on);
    QStringList keywords;
    if (on) {
        // Only the records mostRecent returns are listed, in its order.
        for (const HistoryRecord& r : mostRecent(lists_.history()))
            keywords.append(r.keyword);
    }
    replaceList(historyItems_, *history_, *historyListEnd_, keywords, "historyItemAction");
}

void HistoryMenus::refreshFavorites()
{
    QStringList keywords;
    // Every favorite is listed, in the order the lists hold them.
    for (const Favorite& f : lists_.favorites())
        keywords.append(f.keyword);
    replaceList(favoriteItems_, *favorites_, *favoritesListEnd_, keywords, "favoriteItemAction");
}

} // namespace lexivane
