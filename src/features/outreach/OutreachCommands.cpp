/*
 * Creates the main window's outreach actions and then wires the exit sequence. These are the link
 * actions that open the program's web pages, an About action, and the donation and offer controls.
 * linkAction makes a named action owned by the main window, and opens ties a signal to openWebPage
 * with the context's desktop and endpoints. Some actions go into menus through place, while others
 * only back controls through bind. Each web-search window created later gets its forum
 * advertisement wired the same way.
 */
#include "OutreachCommands.h"

#include "ExitSequence.h"
#include "core/outreach/OpenWebPage.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAction>

namespace lexivane {

namespace {

template <typename Sender, typename Signal>
void opens(Sender* sender, Signal signal, const AppContext& context, WebPage page)
{
    // The context is captured by reference, so the AppContext must outlive the sender; the page is
    // captured by value. The sender is also the connection's context object, so the connection
    // ends when the sender is destroyed.
    QObject::connect(sender, signal, sender,
                     [&context, page] { openWebPage(context.desktop, context.endpoints, page); });
}

// An action of the main window that opens one of the program's web pages.
QAction* linkAction(MainWindow& mainWindow, const char* name, const QString& caption,
                    const AppContext& context, WebPage page)
{
    auto* action = new QAction(caption, &mainWindow);
    action->setObjectName(QString::fromLatin1(name));
    opens(action, &QAction::triggered, context, page);
    return action;
}

} // namespace

void wireOutreachCommands(MainWindow& mainWindow, const AppContext& context,
                          BrowserWindows& browsers)
{
    using Place = MainWindow::Place;
    using Control = MainWindow::Control;
    mainWindow.place(linkAction(mainWindow, "onlineHelpAction", QStringLiteral("&Online Help"),
                                context, WebPage::OnlineHelp),
                     Place::HelpLinks);
    mainWindow.place(linkAction(mainWindow, "visitWebsiteAction",
                                QStringLiteral("&Visit Us Online"), context, WebPage::Home),
                     Place::HelpLinks);
    mainWindow.place(linkAction(mainWindow, "checkForNewVersionAction",
                                QStringLiteral("Check for Software &Update"), context,
                                WebPage::Download),
                     Place::HelpNewVersion);
    auto* about = new QAction(QStringLiteral("&About Software"), &mainWindow);
    about->setObjectName(QStringLiteral("aboutAction"));
    QObject::connect(about, &QAction::triggered, &mainWindow, [&mainWindow, &context] {
        // A modal dialog on the stack, parented to the main window. exec blocks until it closes,
        // and the dialog is destroyed when the lambda returns.
        AboutDialog dialog(context, &mainWindow);
        dialog.exec();
    });
    mainWindow.place(about, Place::HelpAbout);

    QAction* donate = linkAction(mainWindow, "donateAction", QStringLiteral("&Donate"), context,
                                 WebPage::Donation);
    // The same action serves both the menu bar item and the bound Donate button.
    mainWindow.place(donate, Place::MenuBar);
    mainWindow.bind(Control::DonateButton, donate);
    // The fully-branded offer stays off the menu bar; the bottom band's label carries it.
    QAction* fullBranding =
        linkAction(mainWindow, "fullBrandingOfferAction", QStringLiteral("Make Money &Online"),
                   context, WebPage::FullyBranded);
    mainWindow.place(fullBranding, Place::MenuBar);
    fullBranding->setVisible(false);
    mainWindow.bind(Control::FullBrandingOfferLink, fullBranding);
    // The other links are in no menu.
    mainWindow.bind(
        Control::CoBrandingOfferLink,
        linkAction(mainWindow, "coBrandingOfferAction", QString(), context, WebPage::CoBranding));
    // These actions have empty captions because they only back bound controls. The forum and
    // other-program ads both open the home page.
    mainWindow.bind(Control::ForumAd,
                    linkAction(mainWindow, "forumAdAction", QString(), context, WebPage::Home));
    mainWindow.bind(Control::OtherProgramAd, linkAction(mainWindow, "otherProgramAdAction",
                                                        QString(), context, WebPage::Home));

    // Web-search windows appear after this runs, so each one is wired as it is created. The
    // connection ends with the main window.
    QObject::connect(&browsers, &BrowserWindows::webSearchWindowCreated, &mainWindow,
                     [&context](WebSearchWindow* window) {
                         opens(window, &WebSearchWindow::forumAdClicked, context, WebPage::Home);
                     });

    wireExitSequence(mainWindow, context);
}

} // namespace lexivane
