/*
 * Extends a pane's right-click menu with the program's own items. On each click,
 * installPaneContextMenu builds the engine's standard menu and reads the link, page address and
 * selection from the engine's last request. addPaneActions then appends copy, open-externally and
 * web-search items, which act through the Desktop or the search callback.
 */
#include "PaneContextMenu.h"

#include "core/platform/Desktop.h"

#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>

namespace lexivane {

namespace {

// Long enough for a phrase, short enough for a menu.
constexpr qsizetype kCaptionTextLength = 30;

// Only a web address means anything to another browser; the blank page a search
// page is written into, or a script link, does not.
bool isWebAddress(const QUrl& address)
{
    return address.scheme() == u"http" || address.scheme() == u"https";
}

bool isQuotationMark(QChar c)
{
    // Straight quotes, plus any Unicode opening or closing quote such as “ ” « ».
    return c == u'"' || c == u'\'' || c.category() == QChar::Punctuation_InitialQuote ||
           c.category() == QChar::Punctuation_FinalQuote;
}

// The caption puts its own quotation marks around the text; a selection that
// brings its own would show them doubled.
QString withoutOuterQuotes(QString text)
{
    // Every leading quote is stripped, then every trailing one, so "“word”" becomes word; text
    // made only of quotes becomes empty.
    while (!text.isEmpty() && isQuotationMark(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isQuotationMark(text.back()))
        text.chop(1);
    return text.trimmed();
}

} // namespace

QString webSearchCaption(const QString& selectedText)
{
    QString shown = withoutOuterQuotes(selectedText.simplified());
    // A 45-character selection keeps its first 30 characters, minus trailing space, plus an
    // ellipsis.
    if (shown.size() > kCaptionTextLength)
        shown = shown.left(kCaptionTextLength).trimmed() + u'\u2026';
    // "&&" shows one ampersand of the text instead of marking a mnemonic.
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("Search the Web for \u201C%1\u201D").arg(shown);
}

void addPaneActions(QMenu& menu, const PaneContextTarget& target, Desktop& desktop,
                    const WebSearchRequest& searchWeb)
{
    // A missing link comes as an empty URL; only a valid, non-empty one counts.
    const bool onLink = target.link.isValid() && !target.link.isEmpty();
    // The open item targets the link when there is one, else the page, so a script link also hides
    // the item for a web page.
    const QUrl shown = onLink ? target.link : target.page;
    const bool hasAddress = isWebAddress(shown);
    const QString selected = target.selectedText.simplified();
    // With nothing to offer, not even a separator is added.
    if (!onLink && !hasAddress && selected.isEmpty())
        return;

    menu.addSeparator();
    if (onLink) {
        QAction* copy = menu.addAction(QStringLiteral("Copy Link Address"));
        copy->setObjectName(QStringLiteral("copyLinkAddressAction"));
        // Addresses are captured as encoded text, by value; desktop is captured by reference and
        // must outlive the menu.
        const QString address = target.link.toString(QUrl::FullyEncoded);
        QObject::connect(copy, &QAction::triggered, &menu,
                         [&desktop, address] { desktop.copyToClipboard(address); });
    }
    if (hasAddress) {
        QAction* open = menu.addAction(QStringLiteral("Open in Default Browser"));
        open->setObjectName(QStringLiteral("openInDefaultBrowserAction"));
        const QString address = shown.toString(QUrl::FullyEncoded);
        QObject::connect(open, &QAction::triggered, &menu,
                         [&desktop, address] { desktop.openInBrowser(address); });
    }
    // An empty callback means no search item.
    if (!selected.isEmpty() && searchWeb) {
        QAction* search = menu.addAction(webSearchCaption(selected));
        search->setObjectName(QStringLiteral("searchTheWebAction"));
        // The search gets the whole simplified selection, not the shortened caption text.
        QObject::connect(search, &QAction::triggered, &menu,
                         [searchWeb, selected] { searchWeb(selected); });
    }
}

void installPaneContextMenu(QWebEngineView& pane, Desktop& desktop, WebSearchRequest searchWeb)
{
    pane.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&pane, &QWidget::customContextMenuRequested, &pane,
                     [&pane, &desktop, searchWeb](const QPoint& at) {
                         QMenu* menu = pane.createStandardContextMenu();
                         menu->setObjectName(QStringLiteral("paneContextMenu"));
                         // The menu is built anew on each click, and closing it frees the menu
                         // with its actions and their lambdas.
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         const QWebEngineContextMenuRequest* request =
                             pane.lastContextMenuRequest();
                         // With no request from the engine, only the page address can produce an
                         // item.
                         PaneContextTarget target{request ? request->linkUrl() : QUrl(), pane.url(),
                                                  request ? request->selectedText() : QString()};
                         addPaneActions(*menu, target, desktop, searchWeb);
                         menu->popup(pane.mapToGlobal(at));
                     });
}

} // namespace lexivane
