#include "OutreachCommands.h"

#include "AboutDialog.h"
#include "ExitSequence.h"
#include "OpenWebPage.h"
#include "browser/BrowserWindows.h"
#include "lookup/MainWindow.h"
#include "platform/ClickableLabel.h"

#include <QAction>
#include <QPushButton>

namespace lexivane {

namespace {

template <typename Sender, typename Signal>
void opens(Sender* sender, Signal signal, AppContext& context, WebPage page)
{
    QObject::connect(sender, signal, sender,
                     [&context, page] { openWebPage(context.desktop, context.endpoints, page); });
}

} // namespace

void wireOutreachCommands(MainWindow& mainWindow, AppContext& context, BrowserWindows& browsers)
{
    opens(mainWindow.onlineHelpAction, &QAction::triggered, context, WebPage::OnlineHelp);
    opens(mainWindow.visitWebsiteAction, &QAction::triggered, context, WebPage::Home);
    opens(mainWindow.checkForNewVersionAction, &QAction::triggered, context, WebPage::Download);
    opens(mainWindow.donateAction, &QAction::triggered, context, WebPage::Donation);
    opens(mainWindow.fullBrandingOfferAction, &QAction::triggered, context, WebPage::FullyBranded);
    opens(mainWindow.donateButton, &QPushButton::clicked, context, WebPage::Donation);
    opens(mainWindow.fullBrandingOfferLink, &ClickableLabel::clicked, context,
          WebPage::FullyBranded);
    opens(mainWindow.coBrandingOfferLink, &ClickableLabel::clicked, context, WebPage::CoBranding);
    opens(mainWindow.forumAdLink, &ClickableLabel::clicked, context, WebPage::Home);
    opens(mainWindow.otherProgramAdLink, &ClickableLabel::clicked, context, WebPage::Home);
    // The fully-branded offer stays off the menu bar; its labels carry it.
    mainWindow.fullBrandingOfferAction->setVisible(false);

    QObject::connect(mainWindow.aboutAction, &QAction::triggered, &mainWindow,
                     [&mainWindow, &context] {
                         AboutDialog about(context, &mainWindow);
                         about.exec();
                     });

    QObject::connect(&browsers, &BrowserWindows::webSearchWindowCreated, &mainWindow,
                     [&context](WebSearchWindow* window) {
                         opens(window->forumAdLink, &ClickableLabel::clicked, context,
                               WebPage::Home);
                     });

    wireExitSequence(mainWindow);
}

} // namespace lexivane
