#pragma once

#include "KeywordListModel.h"
#include "core/lookup/LookupRule.h"
#include "ui/browser/PaneCommands.h"
#include "ui/widgets/ChildLayouts.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace lexivane {

class ClickableLabel;
class FittedLabel;
class KeyboardFlow;
class KeywordListView;
class StatusLine;

// The main window: the search pane on the left, the toolbar and the bands around
// the child windows, and the menus. It fills and lays out its controls and keeps
// the keyword list in step with the search box; the other parts of the program
// reach it through the methods and signals below, never through its controls,
// and place the menu items and keys they own at the places it offers. It shows
// the keywords it is given and holds no state of the program.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The window's load: every keyword of the view into the list, its column fitted.
    void load(const DictionaryView& view);
    // Applies the resize rule to the window's size now.
    void applyResizeRule();

    // A menu of another part of the program, on the menu bar before Help.
    void addMenuBeforeHelp(QMenu* menu);

    // Where a feature puts the actions it owns. The places stand in the menus' order,
    // whatever order the features add their actions in; within one place, an action
    // follows those added before it. Keys are the window's shortcuts, in no menu.
    enum class Place
    {
        FileUpdate,
        FileSaving,
        FileExit,
        ViewChoices,
        ViewZoom,
        ViewFind,
        ViewSavedSearch,
        HelpLinks,
        HelpNewVersion,
        HelpAbout,
        MenuBar,
        Keys
    };
    void place(QAction* action, Place where);
    // The window's own buttons and links that do what a feature's action does.
    enum class Control
    {
        DonateButton,
        ExitButton,
        FullBrandingOfferLink,
        CoBrandingOfferLink,
        ForumAd,
        OtherProgramAd
    };
    void bind(Control control, QAction* action);

    // The area the home and web-search windows live in.
    QMdiArea& childArea() { return *childArea_; }
    void closeChildWindows();
    // The window's sizes, in twips, as the browser windows lay themselves out from them.
    HostDimensions hostDimensions() const;

    QString searchText() const;
    void setSearchText(const QString& text);
    void focusSearchBox();
    // Ctrl+L: the search box with its text selected.
    void focusSearchBoxSelected();
    SearchMode searchMode() const;

    // The keyword list: what it shows, and which of its rows is selected (-1 for none).
    void showKeywords(const DictionaryView& view, const std::vector<qsizetype>& rows);
    void showKeywords(const DictionaryView& view, std::shared_ptr<const KeyRows> rows);
    void clearKeywords();
    // Lists every keyword of the view.
    void showAllKeywords(const DictionaryView& view);
    qsizetype listedKeywordCount() const;
    int selectedKeywordRow() const;
    std::optional<SelectedKeyword> selectedKeyword() const;
    // Repaints the list without reading the dictionary again.
    void repaintKeywordList();
    // A word about a listed keyword, shown as its row's tooltip and, while the
    // keyword is selected, in the status line; refreshKeywordNote() shows the
    // selected keyword's again after its word changed.
    void setKeywordNote(KeywordListModel::RowNote note);
    void refreshKeywordNote();
    // Whether the toolbar's Back and Forward have a page to go to.
    void setBackForwardEnabled(bool back, bool forward);
    // A short word about what a command did, for a few seconds at the bottom of
    // the child area.
    void showStatusMessage(const QString& text);

Q_SIGNALS:
    // The Search button, Enter in the search box, the Display button, or a double
    // click anywhere in the keyword list (Return in the list counts as one).
    void lookupAsked(lexivane::LookupTrigger trigger);
    // A button of the browser toolbar.
    void paneCommandTriggered(lexivane::PaneCommand command);
    // The user changed the search box's text (typing, deleting, pasting, Escape);
    // changes the program makes do not count.
    void searchTextEdited(const QString& text);
    // The search box's text became blank, whoever changed it.
    void searchBoxBlank();
    // Another of Exact, WildCard and Google Search was chosen.
    void searchModeChanged();
    // The keyword list's selection moved to another keyword (click or keys).
    void selectedKeywordChanged();

    // The window is closing (its unload).
    void unloading();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBands();
    void buildSearchPane();
    void buildMenus();
    void buildViewMenu();
    void selectFirstUnderKeyboard();
    void placeDesignPositions();
    int px(int twips) const;
    int twips(int pixels) const;
    void onSearchTextChanged(const QString& text);
    void onKeywordClicked();
    void onSelectionChanged();

    QToolBar* browserToolbar_ = nullptr;
    QWidget* topBand_ = nullptr;
    QWidget* bottomBand_ = nullptr;
    QWidget* searchPane_ = nullptr;
    QMdiArea* childArea_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;

    QRadioButton* wildcardOption_ = nullptr;
    QRadioButton* exactOption_ = nullptr;
    QRadioButton* webSearchOption_ = nullptr;
    QLabel* searchBoxLabel_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    KeywordListView* keywordList_ = nullptr;
    KeywordListModel* keywordListModel_ = nullptr;
    KeyboardFlow* keyboardFlow_ = nullptr;
    bool shownBefore_ = false;
    QPushButton* displayButton_ = nullptr;

    QPushButton* donateButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    FittedLabel* fullBrandingOfferLink_ = nullptr;
    FittedLabel* coBrandingOfferLink_ = nullptr;
    QWidget* forumAdBox_ = nullptr;
    ClickableLabel* forumAdLink_ = nullptr;
    ClickableLabel* otherProgramAdLink_ = nullptr;
};

} // namespace lexivane
