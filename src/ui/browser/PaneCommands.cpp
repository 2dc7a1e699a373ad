/*
 * Builds a pane's browser toolbar and carries out its buttons. A table pairs each command with its
 * caption and standard icon. The toolbar turns each row into an action that reports its command
 * through the callback. runPaneCommand maps a command to the view's own navigation, or to an
 * address opened under the pane's address rule.
 */
#include "PaneCommands.h"

#include "PanePage.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <QWebEngineView>

namespace lexivane {

namespace {

struct PaneButton
{
    PaneCommand command;
    const char16_t* caption;
    QStyle::StandardPixmap picture;
};

// Rows appear on the toolbar in this order; a command added to the enum gets no button until it
// has a row here.
constexpr PaneButton kPaneButtons[] = {
    {PaneCommand::Back, u"Back", QStyle::SP_ArrowBack},
    {PaneCommand::Forward, u"Forward", QStyle::SP_ArrowForward},
    {PaneCommand::Stop, u"Stop", QStyle::SP_BrowserStop},
    {PaneCommand::Refresh, u"Refresh", QStyle::SP_BrowserReload},
    {PaneCommand::Home, u"Home", QStyle::SP_DirHomeIcon},
    {PaneCommand::Search, u"Search", QStyle::SP_FileDialogContentsView},
};

} // namespace

QToolBar* newPaneToolbar(QWidget* parent, std::function<void(PaneCommand)> triggered)
{
    auto* toolbar = new QToolBar(parent);
    for (const PaneButton& button : kPaneButtons) {
        const QString caption = QString::fromUtf16(button.caption);
        QAction* action =
            toolbar->addAction(toolbar->style()->standardIcon(button.picture), caption);
        action->setObjectName(caption);
        // The toolbar is the connection's context, so the lambda and its copy of the callback are
        // dropped along with the toolbar.
        QObject::connect(action, &QAction::triggered, toolbar,
                         [triggered, command = button.command] { triggered(command); });
    }
    return toolbar;
}

void runPaneCommand(QWebEngineView& pane, PaneCommand command, const WebEndpoints& endpoints)
{
    switch (command) {
    case PaneCommand::Back:
        pane.back();
        return;
    case PaneCommand::Forward:
        pane.forward();
        return;
    case PaneCommand::Stop:
        pane.stop();
        return;
    case PaneCommand::Refresh:
        pane.reload();
        return;
    case PaneCommand::Home:
        // Going through openInPane holds Home and Search to the pane's address rule, so an address
        // the rule refuses leaves the pane as it is.
        openInPane(pane, endpoints.makerSite);
        return;
    case PaneCommand::Search:
        openInPane(pane, endpoints.searchEngine + u'/');
        return;
    }
}

} // namespace lexivane
