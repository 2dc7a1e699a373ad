#include "PanePage.h"

#include "AddressPolicy.h"
#include "LocalPageServer.h"
#include "core/offline/SavedFolder.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUuid>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Quiet unless asked for: a refused search term is an everyday event.
Q_LOGGING_CATEGORY(lcPane, "lexivane.browser.pane", QtInfoMsg)

namespace lexivane {

PanePage::PanePage(QObject* parent) : QWebEnginePage(parent)
{
    // A page opened from a local file (a dictionary's or an update's link may name
    // one) must not become a reader of the user's other files or send them away.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // A page that fails for a network reason is answered with the program's own
    // page; the engine's error page would commit in its place, sometimes after ours.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // The engine tells when a load ends, images and all; readers of the document
    // want it as soon as it is parsed. The program's script world runs on saved
    // copies too, whose own scripts are off.
    readyNotice_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QWebEngineScript ready;
    ready.setName(QStringLiteral("lexivane-document-ready"));
    ready.setInjectionPoint(QWebEngineScript::DocumentReady);
    ready.setWorldId(QWebEngineScript::ApplicationWorld);
    ready.setRunsOnSubFrames(false);
    ready.setSourceCode(u"console.debug(\"" + readyNotice_ + u"\");");
    scripts().insert(ready);
    // Should the stopped load's end never be told, the page asked for still comes.
    endOfStopped_.setSingleShot(true);
    endOfStopped_.setInterval(kEndOfStoppedWait);
    connect(&endOfStopped_, &QTimer::timeout, this, &PanePage::loadAfterStop);
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // Until the page asked for goes to the engine, what it tells is of the
        // stopped load; its end lets the page asked for go.
        if (afterStop_) {
            qCDebug(lcPane) << "the stopped load:" << info.url() << info.status();
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                loadAfterStop();
            return;
        }
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            loads_.started();
            return;
        }
        if (!loads_.isOfCurrentPage(info.url(), isLoading())) {
            qCDebug(lcPane) << "end of an earlier load:" << info.url() << info.status();
            return;
        }
        const bool web = info.url().scheme() == u"http" || info.url().scheme() == u"https";
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && web)
            Q_EMIT webLoadSucceeded(info.url());
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
            return;
        qCDebug(lcPane) << "load failed:" << info.url() << info.errorDomain() << info.errorCode()
                        << info.errorString();
        switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::ConnectionErrorDomain:
        case QWebEngineLoadingInfo::DnsErrorDomain:
        case QWebEngineLoadingInfo::HttpErrorDomain:
        case QWebEngineLoadingInfo::CertificateErrorDomain:
            break;
        default:
            // Stopped, or an error status a server sent with its own page.
            return;
        }
        const QString scheme = info.url().scheme();
        if (scheme == u"http" || scheme == u"https")
            Q_EMIT networkLoadFailed(info.url());
    });
}

void PanePage::allowScripts(bool allowed)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, allowed);
}

void PanePage::askFor(const QUrl& url)
{
    // A load started while another is under way may end without a word from the
    // engine (the pane stays on the old page, and a failure is never reported), so
    // what is still loading is stopped first. Nor may it start before the engine
    // has told the stopped load's end: one that had all but ended, stopped and
    // followed by the next page at once, left that page untold too. So a load whose
    // start was told is stopped and the page asked for once its end is told; a
    // page asked for whose start the engine has not told yet is only stopped.
    // Stopping nothing does nothing.
    loads_.asked(url);
    if (isLoading()) {
        const bool waiting = afterStop_.has_value();
        afterStop_ = url;
        if (!waiting) {
            endOfStopped_.start();
            triggerAction(QWebEnginePage::Stop);
        }
        return;
    }
    if (loads_.pending())
        triggerAction(QWebEnginePage::Stop);
    setUrl(url);
}

void PanePage::loadAfterStop()
{
    endOfStopped_.stop();
    if (const auto url = std::exchange(afterStop_, std::nullopt))
        setUrl(*url);
}

void PanePage::showSavedCopy(const QString& filePath)
{
    allowScripts(false);
    savedFolder_ = QFileInfo(filePath).absolutePath();
    askFor(QUrl::fromLocalFile(filePath));
}

void PanePage::showLocalPage(const QString& html)
{
    allowScripts(true);
    askFor(LocalPageServer::of(*profile()).publish(html));
}

bool PanePage::open(const QString& address)
{
    const auto url = loadableAddress(address);
    if (!url) {
        qCDebug(lcPane) << "not loaded:" << address;
        return false;
    }
    allowScripts(true);
    askFor(*url);
    return true;
}

bool PanePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // A saved copy is any page the user once read, hostile or not: its links,
    // frames and refreshes reach the network or other saved copies, never another
    // of the user's files. What the program opens, and the pane's own history, were
    // held to the rule when they were asked for.
    qCDebug(lcPane) << "navigation:" << url << type << isMainFrame;
    const bool fromPage = type != NavigationTypeTyped && type != NavigationTypeBackForward &&
                          type != NavigationTypeReload;
    // The page on screen counts as a saved copy by where it is, not by what its file
    // is now: one replaced by a link after it was shown still holds to the rule.
    if (fromPage && url.isLocalFile() && this->url().isLocalFile() &&
        !isSavedCopyAddress(savedFolder_, url)) {
        qCDebug(lcPane) << "a saved copy may not open" << url;
        return false;
    }
    // Frames inside a page belong to that page's content; only what the pane as a
    // whole shows is held to the rule.
    if (!isMainFrame)
        return true;
    if (!isLoadableAddress(url)) {
        qCDebug(lcPane) << "navigation refused:" << url;
        return false;
    }
    if (const auto command = parseLocalCommand(url)) {
        // Only a link the user chose on one of the program's own pages runs a
        // command; any other way to such an address goes nowhere. The command
        // runs after this check returns, as it may close the pane.
        if (type == NavigationTypeLinkClicked &&
            this->url().scheme() == QLatin1StringView(kLocalScheme))
            QMetaObject::invokeMethod(
                this,
                [this, command = *command] {
                    Q_EMIT localCommandChosen(command.command, command.argument, command.from);
                },
                Qt::QueuedConnection);
        return false;
    }
    // A link followed out of a saved copy leads to a live page, which runs as any.
    if (url.scheme() != u"file")
        allowScripts(true);
    if (!QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame))
        return false;
    // A jump within the page is no page of its own.
    const bool toAnotherPage =
        url.adjusted(QUrl::RemoveFragment) != this->url().adjusted(QUrl::RemoveFragment);
    if ((type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted) && toAnotherPage)
        Q_EMIT linkFollowed(url);
    return true;
}

void PanePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                        int lineNumber, const QString& sourceId)
{
    if (message == readyNotice_) {
        Q_EMIT documentReady();
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceId);
}

QWebEngineView* newPane(const QString& name, QWidget* parent)
{
    auto* pane = new QWebEngineView(parent);
    pane->setObjectName(name);
    pane->setPage(new PanePage(pane));
    return pane;
}

bool openInPane(QWebEngineView& pane, const QString& address)
{
    if (auto* page = qobject_cast<PanePage*>(pane.page()))
        return page->open(address);
    return false;
}

} // namespace lexivane
