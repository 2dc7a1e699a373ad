#include "ReaderPane.h"

#include "LocalPageServer.h"
#include "core/pages/ReaderArticle.h"

#include <QLoggingCategory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

Q_LOGGING_CATEGORY(lcReaderPage, "lexivane.browser.readerpage", QtInfoMsg)

namespace lexivane {

ReaderWebPage::ReaderWebPage(QObject* parent) : QWebEnginePage(parent)
{
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        qCDebug(lcReaderPage) << "loaded" << url() << ok;
        if (!ok || place_.isNull() || url() != shown_)
            return;
        // The page's own scripts are off; the program's world still runs.
        runJavaScript(QStringLiteral("window.scrollTo(%1, %2);").arg(place_.x()).arg(place_.y()),
                      QWebEngineScript::ApplicationWorld);
        place_ = {};
    });
    // What a reader page shows came from a web page, hostile or not: it runs
    // nothing, whatever its markup holds (its own policy says the same).
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
}

void ReaderWebPage::showHtmlInPlace(const QString& html)
{
    // The engine tells the position in zoomed pixels; the page scrolls in its own.
    const QPointF place = scrollPosition() / zoomFactor();
    showHtml(html);
    place_ = place;
}

void ReaderWebPage::showHtml(const QString& html)
{
    place_ = {};
    // A load asked for while another is under way may be dropped by the engine,
    // which then stays on the earlier page: the blank page a reading replaces at
    // once, for one. Stopping nothing does nothing.
    triggerAction(QWebEnginePage::Stop);
    // The page shown before is never loaded again (the pane has no history of its
    // own to go back in), and a whole article's is megabytes.
    LocalPageServer& server = LocalPageServer::of(*profile());
    server.withdraw(shown_);
    shown_ = server.publish(html);
    qCDebug(lcReaderPage) << "showing" << shown_ << "after" << url() << isLoading();
    setUrl(shown_);
}

bool ReaderWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    // The page the program asked for, and jumps inside it (notes, sections).
    if (url.adjusted(QUrl::RemoveFragment) == shown_)
        return true;
    const QString scheme = url.scheme();
    if (type == NavigationTypeLinkClicked && (scheme == u"http" || scheme == u"https"))
        Q_EMIT linkChosen(url);
    return false;
}

QWebEngineView* newReaderPane(const QString& name, QWidget* parent)
{
    auto* pane = new QWebEngineView(parent);
    pane->setObjectName(name);
    pane->setPage(new ReaderWebPage(pane));
    pane->setContextMenuPolicy(Qt::NoContextMenu);
    // The engine starts the page's process now, while the first article is read,
    // so showing one is a load into a live page; the pane stays hidden meanwhile.
    readerPageOf(*pane).showHtml(readerPageHtml({}, {}));
    return pane;
}

ReaderWebPage& readerPageOf(QWebEngineView& pane)
{
    return *static_cast<ReaderWebPage*>(pane.page());
}

} // namespace lexivane
