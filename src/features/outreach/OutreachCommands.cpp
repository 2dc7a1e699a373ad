#include "OutreachCommands.h"

#include "ExitSequence.h"
#include "core/outreach/OpenWebPage.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

namespace {

template <typename Sender, typename Signal>
void opens(Sender* sender, Signal signal, const AppContext& context, WebPage page)
{
    QObject::connect(sender, signal, sender,
                     [&context, page] { openWebPage(context.desktop, context.endpoints, page); });
}

} // namespace

void wireOutreachCommands(MainWindow& mainWindow, const AppContext& context,
                          BrowserWindows& browsers)
{
    opens(&mainWindow, &MainWindow::onlineHelpRequested, context, WebPage::OnlineHelp);
    opens(&mainWindow, &MainWindow::visitWebsiteRequested, context, WebPage::Home);
    opens(&mainWindow, &MainWindow::checkForNewVersionRequested, context, WebPage::Download);
    opens(&mainWindow, &MainWindow::donateRequested, context, WebPage::Donation);
    opens(&mainWindow, &MainWindow::fullBrandingOfferRequested, context, WebPage::FullyBranded);
    opens(&mainWindow, &MainWindow::coBrandingOfferRequested, context, WebPage::CoBranding);
    opens(&mainWindow, &MainWindow::forumAdClicked, context, WebPage::Home);
    opens(&mainWindow, &MainWindow::otherProgramAdClicked, context, WebPage::Home);

    QObject::connect(&mainWindow, &MainWindow::aboutRequested, &mainWindow,
                     [&mainWindow, &context] {
                         AboutDialog about(context, &mainWindow);
                         about.exec();
                     });

    QObject::connect(&browsers, &BrowserWindows::webSearchWindowCreated, &mainWindow,
                     [&context](WebSearchWindow* window) {
                         opens(window, &WebSearchWindow::forumAdClicked, context, WebPage::Home);
                     });

    wireExitSequence(mainWindow, context);
}

} // namespace lexivane
