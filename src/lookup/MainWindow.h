#pragma once

#include "KeywordListModel.h"
#include "LookupDictionary.h"
#include "platform/AppContext.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QToolBar;
class QTreeView;

namespace lexivane {

class ClickableLabel;

// The main window: the search pane on the left, the toolbar and the bands around
// the child windows, and the menus. Commands that belong to other windows are
// wired to its controls from outside; this class fills and lays out the controls
// and keeps the keyword list in step with the search box.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);

    // The window's load: the connection check, then every keyword into the list.
    void load();
    // Applies the resize rule to the window's size now.
    void applyLayout();

    AppContext& context() { return context_; }
    LookupDictionary& dictionary() { return dictionary_; }

    // The toolbar's buttons, by key: Back, Forward, Stop, Refresh, Home, Search.
    static const QStringList& toolbarKeys();

    QToolBar* browserToolbar = nullptr;
    QWidget* topBand = nullptr;
    QWidget* bottomBand = nullptr;
    QWidget* searchPane = nullptr;
    QMdiArea* childArea = nullptr;

    QRadioButton* wildcardOption = nullptr;
    QRadioButton* exactOption = nullptr;
    QRadioButton* webSearchOption = nullptr;
    QLabel* searchBoxLabel = nullptr;
    QLineEdit* searchBox = nullptr;
    QPushButton* searchButton = nullptr;
    QTreeView* keywordList = nullptr;
    KeywordListModel* keywordListModel = nullptr;
    QPushButton* displayButton = nullptr;

    QPushButton* donateButton = nullptr;
    QPushButton* exitButton = nullptr;
    ClickableLabel* fullBrandingOfferLink = nullptr;
    ClickableLabel* coBrandingOfferLink = nullptr;
    QWidget* forumAdBox = nullptr;
    ClickableLabel* forumAdLink = nullptr;
    ClickableLabel* otherProgramAdLink = nullptr;

    QAction* updateDictionaryAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* onlineHelpAction = nullptr;
    QAction* visitWebsiteAction = nullptr;
    QAction* checkForNewVersionAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* donateAction = nullptr;
    QAction* fullBrandingOfferAction = nullptr;

    // The position of the keyword that is selected in the list, or -1.
    int selectedKeywordRow() const;
    // Lists every keyword of the dictionary as the file holds it now.
    void listAllKeywords();

Q_SIGNALS:
    void toolbarButtonClicked(const QString& key);
    // The window is closing (its unload).
    void unloading();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBands();
    void buildSearchPane();
    void buildMenus();
    void placeDesignPositions();
    int px(int twips) const;
    int twips(int pixels) const;
    void onSearchTextChanged(const QString& text);
    void onKeywordClicked();

    AppContext& context_;
    LookupDictionary dictionary_;
};

} // namespace lexivane
