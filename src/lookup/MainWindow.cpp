#include "MainWindow.h"

#include "MainLayout.h"
#include "platform/ClickableLabel.h"
#include "platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace lexivane {

namespace {

const QString kCaption = QStringLiteral("Lexivane v1.75");
const QString kFullBrand = QStringLiteral(
    "Home Business Opportunity. Start your own Internet business and make money online. Get "
    "this software fully branded for your website. Click here for more details.");
// As a caption, "&&" stands for one ampersand.
const QString kCobrand = QStringLiteral(
    "Co-brand this software for your site.  Increase loyalty and traffic to your site. Put "
    "your site's name &&  link here. See \"Help\" for details.    Click Here for more info on "
    "co-branding.");
const QString kAdSpace = QStringLiteral("Place you ad here permanently");
const QString kAdContact = QStringLiteral("To advertise here write to ads@orvendal.example");

// Design sizes of the bands, in twips.
constexpr int kToolbarHeight = 540;
constexpr int kTopBandHeight = 645;
constexpr int kBottomBandHeight = 525;
constexpr int kSearchPaneWidth = 2925;

struct DesignRect
{
    int left, top, width, height;
};

ClickableLabel* adLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new ClickableLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The advertising space in the toolbar: a small one-line offer above the address
// to write to.
QWidget* adSpace(const char* offerName, const char* contactName, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    QFont small = box->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    box->setFont(small);
    for (const auto& [name, text] : {std::pair{offerName, kAdSpace}, {contactName, kAdContact}}) {
        auto* label = adLabel(QString::fromLatin1(name), text, box);
        label->setWordWrap(false);
        layout->addWidget(label);
    }
    return box;
}

} // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), dictionary_(context.dictionaryPath)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* central = new QWidget(this);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    central->setFont(font);
    setCentralWidget(central);

    buildBands();
    buildSearchPane();
    buildMenus();
    placeDesignPositions();
    resize(px(15360), px(10200));
}

int MainWindow::px(int twips) const
{
    return twipsToPixels(twips, logicalDpiY());
}

int MainWindow::twips(int pixels) const
{
    return pixelsToTwips(pixels, logicalDpiY());
}

const QStringList& MainWindow::toolbarKeys()
{
    static const QStringList keys{QStringLiteral("Back"), QStringLiteral("Forward"),
                                  QStringLiteral("Stop"), QStringLiteral("Refresh"),
                                  QStringLiteral("Home"), QStringLiteral("Search")};
    return keys;
}

void MainWindow::buildBands()
{
    QWidget* central = centralWidget();
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    browserToolbar = new QToolBar(central);
    browserToolbar->setObjectName(QStringLiteral("browserToolbar"));
    browserToolbar->setFixedHeight(px(kToolbarHeight));
    browserToolbar->setMovable(false);
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_ArrowBack,     QStyle::SP_ArrowForward, QStyle::SP_BrowserStop,
        QStyle::SP_BrowserReload, QStyle::SP_DirHomeIcon,  QStyle::SP_FileDialogContentsView};
    for (int i = 0; i < toolbarKeys().size(); ++i) {
        const QString key = toolbarKeys()[i];
        QAction* button = browserToolbar->addAction(style()->standardIcon(pictures[i]), key);
        button->setObjectName(key);
        button->setData(key);
        connect(button, &QAction::triggered, this,
                [this, key] { Q_EMIT toolbarButtonClicked(key); });
    }
    browserToolbar->addSeparator();

    forumAdBox = new QWidget(browserToolbar);
    forumAdBox->setObjectName(QStringLiteral("forumAdBox"));
    auto* forumAdLayout = new QHBoxLayout(forumAdBox);
    forumAdLayout->setContentsMargins(2, 0, 2, 0);
    forumAdLink =
        adLabel(QStringLiteral("forumAdLink"),
                QStringLiteral("Talk with other seekers in the Lexivane forum"), forumAdBox);
    forumAdLink->setCursor(Qt::PointingHandCursor);
    forumAdLink->setFixedWidth(px(3000));
    forumAdLayout->addWidget(forumAdLink);
    browserToolbar->addWidget(forumAdBox);
    otherProgramAdLink =
        adLabel(QStringLiteral("otherProgramAdLink"),
                QStringLiteral("Try our dream interpreter: free download"), browserToolbar);
    otherProgramAdLink->setCursor(Qt::PointingHandCursor);
    otherProgramAdLink->setFixedWidth(px(3000));
    browserToolbar->addWidget(otherProgramAdLink);

    QWidget* picture2 = adSpace("adSpaceOffer1", "adSpaceContact1", browserToolbar);
    picture2->setObjectName(QStringLiteral("adSpace1"));
    browserToolbar->addWidget(picture2);
    browserToolbar->addWidget(adSpace("adSpaceOffer2", "adSpaceContact2", browserToolbar));
    browserToolbar->addWidget(adSpace("adSpaceOffer3", "adSpaceContact3", browserToolbar));
    column->addWidget(browserToolbar);

    topBand = new QWidget(central);
    topBand->setObjectName(QStringLiteral("topBand"));
    topBand->setFixedHeight(px(kTopBandHeight));
    donateButton = new QPushButton(QStringLiteral("&Donate"), topBand);
    donateButton->setObjectName(QStringLiteral("donateButton"));
    column->addWidget(topBand);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    searchPane = new QWidget(central);
    searchPane->setObjectName(QStringLiteral("searchPane"));
    searchPane->setFixedWidth(px(kSearchPaneWidth));
    middle->addWidget(searchPane);
    childArea = new QMdiArea(central);
    childArea->setObjectName(QStringLiteral("childArea"));
    middle->addWidget(childArea, 1);
    column->addLayout(middle, 1);

    bottomBand = new QWidget(central);
    bottomBand->setObjectName(QStringLiteral("bottomBand"));
    bottomBand->setFixedHeight(px(kBottomBandHeight));
    exitButton = new QPushButton(QStringLiteral("E&xit"), bottomBand);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    fullBrandingOfferLink =
        adLabel(QStringLiteral("fullBrandingOfferLink"), kFullBrand, bottomBand);
    fullBrandingOfferLink->setCursor(Qt::PointingHandCursor);
    QString cobrandShown = kCobrand;
    cobrandShown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    coBrandingOfferLink = adLabel(QStringLiteral("coBrandingOfferLink"), cobrandShown, bottomBand);
    coBrandingOfferLink->setCursor(Qt::PointingHandCursor);
    column->addWidget(bottomBand);
}

void MainWindow::buildSearchPane()
{
    wildcardOption = new QRadioButton(QStringLiteral("Use WildCard (*)"), searchPane);
    wildcardOption->setObjectName(QStringLiteral("wildcardOption"));
    exactOption = new QRadioButton(QStringLiteral("Exact Search"), searchPane);
    exactOption->setObjectName(QStringLiteral("exactOption"));
    webSearchOption = new QRadioButton(QStringLiteral("Google Search"), searchPane);
    webSearchOption->setObjectName(QStringLiteral("webSearchOption"));
    exactOption->setChecked(true);

    searchBox = new QLineEdit(searchPane);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBoxLabel = new QLabel(QStringLiteral("Type in the Key&word to find:"), searchPane);
    searchBoxLabel->setObjectName(QStringLiteral("searchBoxLabel"));
    searchBoxLabel->setBuddy(searchBox);
    searchButton = new QPushButton(QStringLiteral("&Search"), searchPane);
    searchButton->setObjectName(QStringLiteral("searchButton"));

    keywordListModel = new KeywordListModel(this);
    keywordList = new QTreeView(searchPane);
    keywordList->setObjectName(QStringLiteral("keywordList"));
    keywordList->setModel(keywordListModel);
    keywordList->setRootIsDecorated(false);
    keywordList->setItemsExpandable(false);
    // Every row has the same height: the view then lays out a million rows at once.
    keywordList->setUniformRowHeights(true);
    keywordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keywordList->setSelectionMode(QAbstractItemView::SingleSelection);
    keywordList->setSelectionBehavior(QAbstractItemView::SelectRows);
    keywordList->header()->setStretchLastSection(false);

    displayButton = new QPushButton(QStringLiteral("&Display"), searchPane);
    displayButton->setObjectName(QStringLiteral("displayButton"));

    for (QRadioButton* option : {exactOption, wildcardOption, webSearchOption})
        connect(option, &QRadioButton::clicked, searchBox, [this] { searchBox->setFocus(); });
    connect(searchBox, &QLineEdit::textChanged, this, &MainWindow::onSearchTextChanged);
    connect(keywordList, &QTreeView::clicked, this, &MainWindow::onKeywordClicked);
}

void MainWindow::buildMenus()
{
    const auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    updateDictionaryAction = action("updateDictionaryAction", QStringLiteral("&Update"));
    file->addAction(updateDictionaryAction);
    file->addSeparator()->setObjectName(QStringLiteral("fileMenuSeparator"));
    exitAction = action("exitAction", QStringLiteral("E&xit"));
    file->addAction(exitAction);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    onlineHelpAction = action("onlineHelpAction", QStringLiteral("&Online Help"));
    visitWebsiteAction = action("visitWebsiteAction", QStringLiteral("&Visit Us Online"));
    checkForNewVersionAction =
        action("checkForNewVersionAction", QStringLiteral("Check for Software &Update"));
    aboutAction = action("aboutAction", QStringLiteral("&About Software"));
    help->addAction(onlineHelpAction);
    help->addAction(visitWebsiteAction);
    help->addSeparator()->setObjectName(QStringLiteral("helpMenuSeparator1"));
    help->addAction(checkForNewVersionAction);
    help->addSeparator()->setObjectName(QStringLiteral("helpMenuSeparator2"));
    help->addAction(aboutAction);

    donateAction = action("donateAction", QStringLiteral("&Donate"));
    menuBar()->addAction(donateAction);
    fullBrandingOfferAction =
        action("fullBrandingOfferAction", QStringLiteral("Make Money &Online"));
    menuBar()->addAction(fullBrandingOfferAction);
}

void MainWindow::placeDesignPositions()
{
    const auto place = [this](QWidget* w, DesignRect r) {
        w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    };
    place(wildcardOption, {90, -30, 2205, 315});
    place(exactOption, {90, 255, 2205, 315});
    place(webSearchOption, {90, 540, 2205, 315});
    place(searchBoxLabel, {120, 840, 2445, 195});
    place(searchBox, {60, 1110, 2775, 375});
    place(searchButton, {60, 1500, 2775, 435});
    place(keywordList, {60, 1920, 2775, 6225});
    place(displayButton, {60, 8160, 2775, 435});
    place(donateButton, {14040, 120, 990, 360});
    place(exitButton, {14040, 70, 990, 360});
    place(fullBrandingOfferLink, {120, 0, 6400, 525});
    place(coBrandingOfferLink, {6700, 0, 7000, 525});
    keywordList->setColumnWidth(0, px(2540));
}

void MainWindow::load()
{
    context_.onlineAtStart = context_.desktop.isOnline();
    const DictionaryView view = dictionary_.current();
    if (!dictionary_.lastError().isEmpty()) {
        context_.desktop.showMessage(
            QStringLiteral("The dictionary %1 cannot be read: %2.\rLexivane runs without "
                           "keywords until the file is replaced.")
                .arg(dictionary_.path(), dictionary_.lastError()),
            MessageIcon::Error);
    }
    keywordListModel->showAll(view);
    keywordList->setColumnWidth(0, keywordList->width() - px(200));
}

void MainWindow::listAllKeywords()
{
    keywordListModel->showAll(dictionary_.current());
}

int MainWindow::selectedKeywordRow() const
{
    const QModelIndexList selected = keywordList->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void MainWindow::onSearchTextChanged(const QString& text)
{
    if (isBlank(text))
        listAllKeywords();
}

void MainWindow::onKeywordClicked()
{
    const int row = selectedKeywordRow();
    if (row >= 0)
        searchBox->setText(keywordListModel->keyword(row));
}

void MainWindow::applyLayout()
{
    MainLayoutInput in;
    const QRect outer = frameGeometry();
    in.windowWidth = twips(outer.width());
    in.windowHeight = twips(outer.height());
    in.searchPaneLeft = 0;
    in.searchPaneWidth = twips(searchPane->width());
    in.keywordListTop = twips(keywordList->y());
    in.keywordListHeight = twips(keywordList->height());
    in.donateButtonWidth = twips(donateButton->width());
    in.exitButtonWidth = twips(exitButton->width());
    const MainLayout out = mainLayout(in);

    // The search pane's height is left to its docking, which already follows the window.
    keywordList->setGeometry(px(out.controlsLeft), keywordList->y(), px(out.listAndButtonsWidth),
                             px(out.keywordListHeight));
    displayButton->setGeometry(px(out.controlsLeft), px(out.displayButtonTop),
                               px(out.listAndButtonsWidth), px(out.displayButtonHeight));
    searchBox->setGeometry(px(out.controlsLeft), searchBox->y(), px(out.searchBoxWidth),
                           searchBox->height());
    searchButton->setGeometry(px(out.controlsLeft), searchButton->y(), px(out.listAndButtonsWidth),
                              searchButton->height());
    donateButton->move(px(out.donateButtonLeft), donateButton->y());
    exitButton->move(px(out.exitButtonLeft), exitButton->y());
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    applyLayout();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    applyLayout();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT unloading();
    QMainWindow::closeEvent(event);
}

} // namespace lexivane
