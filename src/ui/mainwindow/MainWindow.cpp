/*
 * Builds the main window in a fixed order: bands and toolbar first, then the search pane inside
 * them, then the menus, then the design positions, which need every control to exist. Measures are
 * kept in twips and turned into pixels through the window's logical vertical DPI. Other parts of
 * the program hook in later through place() and bind(), which reach the menus and controls built
 * here. Widget events come out as this window's signals, chiefly lookupAsked. On each resize and
 * show, applyResizeRule reads the current sizes as twips, runs mainLayout and writes the resulting
 * geometry back.
 */
#include "MainWindow.h"

#include "KeyboardFlow.h"
#include "KeywordListView.h"
#include "MainLayout.h"
#include "core/platform/ProgramVersion.h"
#include "ui/browser/BrowserTexts.h"
#include "ui/widgets/ClickableLabel.h"
#include "ui/widgets/FittedLabel.h"
#include "ui/widgets/StatusLine.h"
#include "ui/widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace lexivane {

namespace {

const QString kFullBrand = QStringLiteral(
    "Home Business Opportunity. Start your own Internet business and make money online. Get "
    "this software fully branded for your website. Click here for more details.");
// As a caption, "&&" stands for one ampersand.
const QString kCobrand = QStringLiteral(
    "Co-brand this software for your site.  Increase loyalty and traffic to your site. Put "
    "your site's name &&  link here. See \"Help\" for details.    Click Here for more info on "
    "co-branding.");
const QString kOtherProgramAd =
    QStringLiteral("Try Somnivane, our dream interpreter: free download");
const QString kAdSpace = QStringLiteral("Place you ad here permanently");
const QString kAdContact = QStringLiteral("To advertise here write to ads@orvendal.example");

// Design sizes of the bands, in twips (the toolbar's is kToolbarHeight).
constexpr int kTopBandHeight = 645;
constexpr int kBottomBandHeight = 525;
constexpr int kSearchPaneWidth = 2925;
constexpr int kForumAdWidth = 4000;

// A control's rectangle in twips, relative to its parent widget; placeDesignPositions converts it
// to pixels.
struct DesignRect
{
    int left, top, width, height;
};

// Labels wrap by default; adSpace turns wrapping off again for its one-line labels.
ClickableLabel* adLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new ClickableLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The advertising space in the toolbar: a small one-line offer above the address
// to write to.
QWidget* adSpace(const char* number, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    for (const auto& [name, text] :
         {std::pair{"adSpaceOffer", kAdSpace}, std::pair{"adSpaceContact", kAdContact}}) {
        // Each name joins the role with the space's number, such as adSpaceOffer2 and
        // adSpaceContact2, so every one of the three spaces' labels has its own name.
        auto* label = adLabel(QLatin1StringView(name) + QLatin1StringView(number), text, box);
        label->setWordWrap(false);
        layout->addWidget(label);
    }
    return box;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(kWindowCaption);
    // Closing the window does not delete it; its lifetime stays with whoever owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* central = new QWidget(this);
    // The font is set on the central widget, so the bands and the search pane inherit it while the
    // menu bar, which is not inside the central widget, keeps its own.
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    central->setFont(font);
    setCentralWidget(central);

    // The order matters: buildSearchPane fills searchPane_, which buildBands creates, and
    // placeDesignPositions positions controls from both.
    buildBands();
    buildSearchPane();
    buildMenus();
    placeDesignPositions();
    statusLine_ = new StatusLine(this);
    // Both axes go through px(), which uses the vertical DPI. A twip is 1/1440 inch, so at 96 DPI
    // this is 1024 by 680 pixels.
    resize(px(15360), px(10200));
}

void MainWindow::setBackForwardEnabled(bool back, bool forward)
{
    // The toolbar's actions are matched by object name; an action with any other name is left
    // alone, and if none matches, nothing changes.
    for (QAction* action : browserToolbar_->actions()) {
        if (action->objectName() == u"Back")
            action->setEnabled(back);
        else if (action->objectName() == u"Forward")
            action->setEnabled(forward);
    }
}

void MainWindow::showStatusMessage(const QString& text)
{
    // The child area's rectangle is mapped into the window's coordinates, so the message is placed
    // against the child area rather than the whole window.
    statusLine_->showMessage(text,
                             QRect(childArea_->mapTo(this, QPoint(0, 0)), childArea_->size()));
}

void MainWindow::setKeywordNote(KeywordListModel::RowNote note)
{
    // The view is refreshed straight away, so the selected row's new note shows without waiting
    // for the selection to move.
    keywordListModel_->setRowNote(std::move(note));
    refreshKeywordNote();
}

void MainWindow::refreshKeywordNote()
{
    // statusLine_ is created last in the constructor, so a model reset during construction does
    // nothing here.
    if (!statusLine_)
        return;
    const int row = selectedKeywordRow();
    // No selection, or a selected row with no note, ends the lasting message.
    const QString note = row >= 0 ? keywordListModel_->note(row) : QString();
    if (note.isEmpty())
        statusLine_->endLasting();
    else
        statusLine_->showLasting(note,
                                 QRect(childArea_->mapTo(this, QPoint(0, 0)), childArea_->size()));
}

int MainWindow::px(int twips) const
{
    // Twips and pixels convert through the vertical DPI only, for horizontal measures too.
    return twipsToPixels(twips, logicalDpiY());
}

int MainWindow::twips(int pixels) const
{
    return pixelsToTwips(pixels, logicalDpiY());
}

void MainWindow::buildBands()
{
    QWidget* central = centralWidget();
    // The column holds the toolbar, the top band, the middle row and the bottom band in that
    // order. Only the middle row stretches; the bands keep fixed heights.
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    browserToolbar_ = newPaneToolbar(
        central, [this](PaneCommand command) { Q_EMIT paneCommandTriggered(command); });
    browserToolbar_->setObjectName(QStringLiteral("browserToolbar"));
    browserToolbar_->setFixedHeight(px(kToolbarHeight));
    browserToolbar_->setMovable(false);
    // The separator divides the pane commands from the advertising that follows.
    browserToolbar_->addSeparator();

    forumAdBox_ = new QWidget(browserToolbar_);
    forumAdBox_->setObjectName(QStringLiteral("forumAdBox"));
    auto* forumAdLayout = new QHBoxLayout(forumAdBox_);
    forumAdLayout->setContentsMargins(2, 0, 2, 0);
    // The forum link is clickable like the other links; bind() connects its clicked signal.
    forumAdLink_ = new FittedLabel(kForumAdText, forumAdBox_);
    forumAdLink_->setObjectName(QStringLiteral("forumAdLink"));
    forumAdLink_->setCursor(Qt::PointingHandCursor);
    // Wide enough for the whole advertisement, the maker's name included, on two lines.
    forumAdLink_->setFixedWidth(px(kForumAdWidth));
    forumAdLayout->addWidget(forumAdLink_);
    browserToolbar_->addWidget(forumAdBox_);
    otherProgramAdLink_ = new FittedLabel(kOtherProgramAd, browserToolbar_);
    otherProgramAdLink_->setObjectName(QStringLiteral("otherProgramAdLink"));
    otherProgramAdLink_->setCursor(Qt::PointingHandCursor);
    otherProgramAdLink_->setFixedWidth(px(3000));
    browserToolbar_->addWidget(otherProgramAdLink_);

    // The three advertising spaces are named adSpace1 to adSpace3 after their number.
    for (const char* number : {"1", "2", "3"}) {
        QWidget* space = adSpace(number, browserToolbar_);
        space->setObjectName(QStringLiteral("adSpace") + QLatin1StringView(number));
        browserToolbar_->addWidget(space);
    }
    column->addWidget(browserToolbar_);

    topBand_ = new QWidget(central);
    topBand_->setObjectName(QStringLiteral("topBand"));
    topBand_->setFixedHeight(px(kTopBandHeight));
    donateButton_ = new QPushButton(QStringLiteral("&Donate"), topBand_);
    donateButton_->setObjectName(QStringLiteral("donateButton"));
    column->addWidget(topBand_);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    searchPane_ = new QWidget(central);
    searchPane_->setObjectName(QStringLiteral("searchPane"));
    searchPane_->setFixedWidth(px(kSearchPaneWidth));
    middle->addWidget(searchPane_);
    childArea_ = new QMdiArea(central);
    childArea_->setObjectName(QStringLiteral("childArea"));
    // A stretch of 1 gives the child area all the width the fixed-width search pane leaves.
    middle->addWidget(childArea_, 1);
    // The middle row takes all the height left between the fixed-height bands and the toolbar.
    column->addLayout(middle, 1);

    bottomBand_ = new QWidget(central);
    bottomBand_->setObjectName(QStringLiteral("bottomBand"));
    bottomBand_->setFixedHeight(px(kBottomBandHeight));
    // The Exit button and the offers are children of the bottom band, so their coordinates are
    // relative to it.
    exitButton_ = new QPushButton(QStringLiteral("E&xit"), bottomBand_);
    exitButton_->setObjectName(QStringLiteral("exitButton"));
    // The offers wrap within the band and end in an ellipsis where the band is too
    // small for them, so they never run under the Exit button or off the window.
    fullBrandingOfferLink_ = new FittedLabel(kFullBrand, bottomBand_);
    fullBrandingOfferLink_->setObjectName(QStringLiteral("fullBrandingOfferLink"));
    fullBrandingOfferLink_->setCursor(Qt::PointingHandCursor);
    QString cobrandShown = kCobrand;
    // The caption's doubled ampersand is made single, so the label shows it as a caption would.
    cobrandShown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    // Neither offer gets a design position; their geometry comes only from applyResizeRule.
    coBrandingOfferLink_ = new FittedLabel(cobrandShown, bottomBand_);
    coBrandingOfferLink_->setObjectName(QStringLiteral("coBrandingOfferLink"));
    coBrandingOfferLink_->setCursor(Qt::PointingHandCursor);
    column->addWidget(bottomBand_);
}

void MainWindow::buildSearchPane()
{
    wildcardOption_ = new QRadioButton(QStringLiteral("Use WildCard (*)"), searchPane_);
    wildcardOption_->setObjectName(QStringLiteral("wildcardOption"));
    exactOption_ = new QRadioButton(QStringLiteral("Exact Search"), searchPane_);
    exactOption_->setObjectName(QStringLiteral("exactOption"));
    webSearchOption_ = new QRadioButton(QStringLiteral("Google Search"), searchPane_);
    webSearchOption_->setObjectName(QStringLiteral("webSearchOption"));
    // Exact is checked before the toggled connections below exist, so this emits no
    // searchModeChanged.
    exactOption_->setChecked(true);

    searchBox_ = new QLineEdit(searchPane_);
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setClearButtonEnabled(true);
    searchBoxLabel_ = new QLabel(QStringLiteral("Type in the Key&word to find:"), searchPane_);
    searchBoxLabel_->setObjectName(QStringLiteral("searchBoxLabel"));
    searchBoxLabel_->setBuddy(searchBox_);
    searchButton_ = new QPushButton(QStringLiteral("&Search"), searchPane_);
    searchButton_->setObjectName(QStringLiteral("searchButton"));

    keywordListModel_ = new KeywordListModel(this);
    keywordList_ = new KeywordListView(searchPane_);
    keywordList_->setObjectName(QStringLiteral("keywordList"));
    // What a screen reader calls the list: it has no label of its own.
    keywordList_->setAccessibleName(QStringLiteral("Keywords"));
    keywordList_->setModel(keywordListModel_);

    displayButton_ = new QPushButton(QStringLiteral("&Display"), searchPane_);
    displayButton_->setObjectName(QStringLiteral("displayButton"));

    for (QRadioButton* option : {exactOption_, wildcardOption_, webSearchOption_}) {
        // A click on any option, even on the one already checked, sends the focus back to the
        // search box.
        connect(option, &QRadioButton::clicked, searchBox_, [this] { searchBox_->setFocus(); });
        // toggled fires for the button that lost the check as well as the one that gained it.
        // Filtering on checked emits once per change.
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                Q_EMIT searchModeChanged();
        });
    }
    // textChanged also fires for setText, so blank detection covers changes the program makes.
    // textEdited, below, fires only for the user's own edits.
    connect(searchBox_, &QLineEdit::textChanged, this, &MainWindow::onSearchTextChanged);
    connect(searchBox_, &QLineEdit::textEdited, this, &MainWindow::searchTextEdited);
    // onKeywordClicked sets the search box's text. That fires textChanged but not textEdited, so a
    // click in the list does not count as the user editing.
    connect(keywordList_, &QAbstractItemView::clicked, this, &MainWindow::onKeywordClicked);
    // setModel gives the view a new selection model, so it must be fetched after setModel; taken
    // before, the connection would watch a model the view no longer uses.
    connect(keywordList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::onSelectionChanged);
    // A new list has no selection, and says nothing about the one before.
    connect(keywordListModel_, &QAbstractItemModel::modelReset, this,
            &MainWindow::refreshKeywordNote);
    // Mouse events go to the viewport rather than to the view itself, so the filter sits there.
    keywordList_->viewport()->installEventFilter(this);
    connect(searchButton_, &QPushButton::clicked, this,
            [this] { Q_EMIT lookupAsked(LookupTrigger::SearchButton); });
    connect(searchBox_, &QLineEdit::returnPressed, this,
            [this] { Q_EMIT lookupAsked(LookupTrigger::Enter); });
    connect(displayButton_, &QPushButton::clicked, this,
            [this] { Q_EMIT lookupAsked(LookupTrigger::DisplayButton); });

    // Return in the list shows the entry exactly as a double click does.
    keyboardFlow_ = new KeyboardFlow(
        *searchBox_, *keywordList_, [this] { Q_EMIT lookupAsked(LookupTrigger::DoubleClick); },
        this);
}

namespace {

// The place an action or a separator of the window's menus stands at.
constexpr char kMenuPlaceProperty[] = "lexivanePlace";

// The separator carries the Place of the items meant to follow it. place() inserts any action of
// an earlier place before it. For example, FileSaving lands above fileMenuSeparator (FileExit),
// while FileExit items land after it.
QAction* menuSeparator(QMenu* menu, const char* name, MainWindow::Place before)
{
    QAction* line = menu->addSeparator();
    line->setObjectName(QString::fromLatin1(name));
    line->setProperty(kMenuPlaceProperty, int(before));
    return line;
}

} // namespace

// The menus are created File, View, Help, and that is their order on the menu bar.
void MainWindow::buildMenus()
{
    // The menus stand empty with their separators; the features fill them.
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    menuSeparator(fileMenu_, "fileMenuSeparator", Place::FileExit);

    buildViewMenu();

    helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu_->setObjectName(QStringLiteral("helpMenu"));
    menuSeparator(helpMenu_, "helpMenuSeparator1", Place::HelpNewVersion);
    menuSeparator(helpMenu_, "helpMenuSeparator2", Place::HelpAbout);
}

void MainWindow::addMenuBeforeHelp(QMenu* menu)
{
    // The menu goes just left of Help, whatever other menus were added before it.
    menuBar()->insertMenu(helpMenu_->menuAction(), menu);
}

void MainWindow::place(QAction* action, Place where)
{
    // An action with no parent becomes the window's, so the window deletes it.
    if (action->parent() == nullptr)
        action->setParent(this);
    // The place is recorded on the action itself, so later calls can sort new actions against it.
    action->setProperty(kMenuPlaceProperty, int(where));
    QWidget* holder = nullptr;
    switch (where) {
    case Place::FileUpdate:
    case Place::FileSaving:
    case Place::FileExit:
        holder = fileMenu_;
        break;
    case Place::ViewChoices:
    case Place::ViewZoom:
    case Place::ViewFind:
    case Place::ViewSavedSearch:
        holder = viewMenu_;
        break;
    case Place::HelpLinks:
    case Place::HelpNewVersion:
    case Place::HelpAbout:
        holder = helpMenu_;
        break;
    case Place::MenuBar:
        // Appended at the end of the menu bar, after Help.
        menuBar()->addAction(action);
        return;
    case Place::Keys:
        // They work wherever the focus is in the window, a page in a pane included.
        addAction(action);
        return;
    }
    // Before the first item of a later place.
    QAction* before = nullptr;
    // In Help, HelpLinks (7) goes before helpMenuSeparator1 (8), and HelpNewVersion (8) goes
    // before helpMenuSeparator2 (9). Equal places never count as later, so a new action follows
    // the earlier ones of its own place.
    for (QAction* item : holder->actions()) {
        const QVariant at = item->property(kMenuPlaceProperty);
        if (at.isValid() && at.toInt() > int(where)) {
            before = item;
            break;
        }
    }
    // If nothing later is found, before stays null and the action is appended at the end of the
    // menu.
    holder->insertAction(before, action);
}

void MainWindow::bind(Control control, QAction* action)
{
    // The control triggers the action, so every handler connected to the action's triggered signal
    // runs, exactly as it would from a menu.
    const auto trigger = [action] {
        action->trigger();
    };
    switch (control) {
    case Control::DonateButton:
        // The action is the connection's context, so the connection ends when the action is
        // destroyed. Binding more actions to one control triggers them all.
        connect(donateButton_, &QPushButton::clicked, action, trigger);
        break;
    case Control::ExitButton:
        connect(exitButton_, &QPushButton::clicked, action, trigger);
        break;
    case Control::FullBrandingOfferLink:
        connect(fullBrandingOfferLink_, &ClickableLabel::clicked, action, trigger);
        break;
    case Control::CoBrandingOfferLink:
        connect(coBrandingOfferLink_, &ClickableLabel::clicked, action, trigger);
        break;
    case Control::ForumAd:
        connect(forumAdLink_, &ClickableLabel::clicked, action, trigger);
        break;
    case Control::OtherProgramAd:
        connect(otherProgramAdLink_, &ClickableLabel::clicked, action, trigger);
        break;
    }
}

void MainWindow::buildViewMenu()
{
    viewMenu_ = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenu_->setObjectName(QStringLiteral("viewMenu"));
    // ViewChoices items go above the first separator and ViewZoom items between the two. ViewFind
    // and ViewSavedSearch items both go after the second, with ViewFind first.
    menuSeparator(viewMenu_, "viewMenuSeparator1", Place::ViewZoom);
    menuSeparator(viewMenu_, "viewMenuSeparator2", Place::ViewFind);

    // Ctrl+L works anywhere in the window; it is a key, not a menu item.
    auto* focusSearch = new QAction(this);
    focusSearch->setObjectName(QStringLiteral("focusSearchBoxAction"));
    focusSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(focusSearch, &QAction::triggered, this, &MainWindow::focusSearchBoxSelected);
    // The action belongs to the window and sits in no menu, so only its shortcut reaches it.
    addAction(focusSearch);
}

void MainWindow::placeDesignPositions()
{
    const auto place = [this](QWidget* w, DesignRect r) {
        // The rectangles are relative to each control's parent. The Donate and Exit buttons
        // therefore use coordinates inside their own bands.
        w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    };
    place(wildcardOption_, {90, -30, 2205, 315});
    place(exactOption_, {90, 255, 2205, 315});
    place(webSearchOption_, {90, 540, 2205, 315});
    place(searchBoxLabel_, {120, 840, 2445, 195});
    place(searchBox_, {60, 1110, 2775, 375});
    place(searchButton_, {60, 1500, 2775, 435});
    place(keywordList_, {60, 1920, 2775, 6225});
    place(displayButton_, {60, 8160, 2775, 435});
    place(donateButton_, {14040, 120, 990, 360});
    place(exitButton_, {14040, 70, 990, 360});
    // The column starts at 2540 twips, narrower than the 2775-twip list; load() fits it again to
    // the list's width at that time.
    keywordList_->setColumnWidth(0, px(2540));
}

void MainWindow::load(const DictionaryView& view)
{
    keywordListModel_->showAll(view);
    // The list's width is read after any resize rule has run, and the column is made 200 twips
    // narrower. showAllKeywords leaves the column as it is.
    keywordList_->setColumnWidth(0, keywordList_->width() - px(200));
}

void MainWindow::showAllKeywords(const DictionaryView& view)
{
    keywordListModel_->showAll(view);
}

int MainWindow::selectedKeywordRow() const
{
    const QModelIndexList selected = keywordList_->selectionModel()->selectedRows();
    // Only the first selected row is reported; no selection gives -1.
    return selected.isEmpty() ? -1 : selected.first().row();
}

std::optional<SelectedKeyword> MainWindow::selectedKeyword() const
{
    const int row = selectedKeywordRow();
    if (row < 0)
        return std::nullopt;
    return SelectedKeyword{keywordListModel_->record(row), keywordListModel_->keyword(row)};
}

void MainWindow::closeChildWindows()
{
    childArea_->closeAllSubWindows();
}

HostDimensions MainWindow::hostDimensions() const
{
    // The frame geometry includes the window's frame and title bar, matching MainLayoutInput's
    // outer size.
    const QRect outer = frameGeometry();
    HostDimensions host;
    host.width = twips(outer.width());
    host.height = twips(outer.height());
    host.searchPaneWidth = twips(searchPane_->width());
    host.topBandHeight = twips(topBand_->height());
    host.bottomBandHeight = twips(bottomBand_->height());
    host.toolbarHeight = twips(browserToolbar_->height());
    return host;
}

QString MainWindow::searchText() const
{
    return searchBox_->text();
}

void MainWindow::setSearchText(const QString& text)
{
    searchBox_->setText(text);
}

void MainWindow::focusSearchBox()
{
    searchBox_->setFocus();
}

void MainWindow::focusSearchBoxSelected()
{
    keyboardFlow_->focusSearchBoxSelected();
}

SearchMode MainWindow::searchMode() const
{
    if (exactOption_->isChecked())
        return SearchMode::Exact;
    if (wildcardOption_->isChecked())
        return SearchMode::WildCard;
    // WebSearch is the answer whenever neither Exact nor WildCard is checked.
    return SearchMode::WebSearch;
}

void MainWindow::showKeywords(const DictionaryView& view, const std::vector<qsizetype>& rows)
{
    // Both overloads refill the model and then select the first row only if the list has the
    // focus.
    keywordListModel_->setRows(view, rows);
    selectFirstUnderKeyboard();
}

void MainWindow::showKeywords(const DictionaryView& view, std::shared_ptr<const KeyRows> rows)
{
    keywordListModel_->setRows(view, std::move(rows));
    selectFirstUnderKeyboard();
}

void MainWindow::selectFirstUnderKeyboard()
{
    // A list refilled under the keyboard keeps a keyword selected for the keys to move.
    if (keywordList_->hasFocus() && keywordListModel_->count() > 0) {
        keywordList_->selectionModel()->setCurrentIndex(keywordListModel_->index(0),
                                                        QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    }
}

void MainWindow::clearKeywords()
{
    keywordListModel_->clear();
}

qsizetype MainWindow::listedKeywordCount() const
{
    return keywordListModel_->count();
}

void MainWindow::repaintKeywordList()
{
    // This only schedules a repaint of the viewport. The model is not reset, so the selection and
    // scroll position stay.
    keywordList_->viewport()->update();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own double-click signal needs an item under the mouse; a double
    // click anywhere in the list counts, an empty list included.
    if (event->type() == QEvent::MouseButtonDblClick && watched == keywordList_->viewport())
        Q_EMIT lookupAsked(LookupTrigger::DoubleClick);
    // The base result is returned, so the list still handles the event as well. The click before a
    // double click has already selected the row and copied its keyword to the search box.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onSearchTextChanged(const QString& text)
{
    // This fires on every change that leaves the box blank, setText included.
    if (isBlank(text))
        Q_EMIT searchBoxBlank();
}

void MainWindow::onSelectionChanged()
{
    // The note is refreshed even when the selection empties, so the status line clears. The signal
    // is sent only when a row remains selected.
    refreshKeywordNote();
    if (selectedKeywordRow() >= 0)
        Q_EMIT selectedKeywordChanged();
}

void MainWindow::onKeywordClicked()
{
    // The selected row is read rather than the clicked index, so the list's own selection handling
    // decides which keyword is copied.
    const int row = selectedKeywordRow();
    if (row >= 0)
        searchBox_->setText(keywordListModel_->keyword(row));
}

void MainWindow::applyResizeRule()
{
    MainLayoutInput in;
    const QRect outer = frameGeometry();
    in.windowWidth = twips(outer.width());
    in.windowHeight = twips(outer.height());
    // With the pane at 0, controlsLeft is 0 too. For a 2925-twip pane, the search box is 2850
    // twips wide and the list and buttons 2875.
    in.searchPaneLeft = 0;
    in.searchPaneWidth = twips(searchPane_->width());
    // The list's top is kept as it stands. For a list at 1920 twips in a 10200-twip window, the
    // list is 5350 tall and the display button's top is 7270.
    in.keywordListTop = twips(keywordList_->y());
    in.keywordListHeight = twips(keywordList_->height());
    in.donateButtonWidth = twips(donateButton_->width());
    in.exitButtonWidth = twips(exitButton_->width());
    const MainLayout out = mainLayout(in);

    // The search pane's height is left to its docking, which already follows the window.
    keywordList_->setGeometry(px(out.controlsLeft), keywordList_->y(), px(out.listAndButtonsWidth),
                              px(out.keywordListHeight));
    displayButton_->setGeometry(px(out.controlsLeft), px(out.displayButtonTop),
                                px(out.listAndButtonsWidth), px(out.displayButtonHeight));
    searchBox_->setGeometry(px(out.controlsLeft), searchBox_->y(), px(out.searchBoxWidth),
                            searchBox_->height());
    searchButton_->setGeometry(px(out.controlsLeft), searchButton_->y(),
                               px(out.listAndButtonsWidth), searchButton_->height());
    donateButton_->move(px(out.donateButtonLeft), donateButton_->y());
    exitButton_->move(px(out.exitButtonLeft), exitButton_->y());
    // The band's height is already in pixels. The offers fill the band from its top edge, so they
    // wrap inside its fixed height.
    const int bandHeight = bottomBand_->height();
    fullBrandingOfferLink_->setGeometry(px(out.fullBrandingOfferLeft), 0,
                                        px(out.fullBrandingOfferWidth), bandHeight);
    coBrandingOfferLink_->setGeometry(px(out.coBrandingOfferLeft), 0, px(out.coBrandingOfferWidth),
                                      bandHeight);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, and the rule then reads the sizes the resize produced.
    QMainWindow::resizeEvent(event);
    applyResizeRule();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The rule runs on every show as well, so a size set while the window was hidden is laid out
    // before it appears.
    applyResizeRule();
    // Typing goes to the search box from the first moment, whatever a pane or a
    // button would otherwise take the focus. The window asks to be the active one:
    // a window manager would make it so, but on a display without one the window
    // would get the keys while nothing in it counts as focused, and a screen reader
    // would find no focus at all.
    if (!shownBefore_) {
        shownBefore_ = true;
        searchBox_->setFocus(Qt::OtherFocusReason);
        activateWindow();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Sent before the base handler, for every close event that reaches the window.
    Q_EMIT unloading();
    QMainWindow::closeEvent(event);
}

} // namespace lexivane
