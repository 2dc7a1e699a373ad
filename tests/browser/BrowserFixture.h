#pragma once

#include "LoopbackWebServer.h"
#include "support/EventWait.h"
#include "support/MainWindowHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

namespace lexivane::testing {

// Web loads on a shared, busy machine can take a while.
constexpr int kWebTimeoutMs = 30000;
// A script's answer comes in milliseconds, but one asked for while the page
// navigates may never come; a wait polled by QTRY asks again rather than spend
// its whole time on it.
constexpr int kScriptAnswerTimeoutMs = 5000;

// The program-wide values of a test run, with every web address on the loopback
// server: the maker's site at "/maker", the search engine at its root.
struct WebContext : TestContext
{
    explicit WebContext(bool online, const QString& dictionaryPath = {})
        : TestContext(dictionaryPath), online(online)
    {
        desktop.online = online;
        context.endpoints.makerSite = server.address("/maker");
        context.endpoints.helpSite = server.address("/help");
        context.endpoints.searchEngine = server.base();
        context.endpoints.searchClient = "pub-1234567890123456";
    }

    // Whether the machine counts as online at start-up.
    const bool online;
    LoopbackWebServer server;
};

// The browser pane of a home or web-search window.
inline QWebEngineView& paneOf(QWidget& window)
{
    auto* pane = window.findChild<QWebEngineView*>();
    if (!pane)
        qFatal("the window has no browser pane");
    return *pane;
}

// The program's page with this title is loaded in the pane.
inline bool showsLocalPage(QWebEngineView& pane, const QString& title)
{
    // Loaded to the end: two of the program's pages in a row may share a title, and
    // a link followed in the one going away goes nowhere.
    return pane.url().scheme() == u"lexivane" && pane.title() == title && !pane.page()->isLoading();
}

// What the engine hands back later through a callback. The callback may come after
// the wait for it has given up and the waiting function has returned, so it writes
// into state it shares, never into that function's locals.
template <typename T> struct LateAnswer
{
    T value{};
    bool done = false;
};

// The pane's text as a screen reader gets it.
inline QString paneText(QWebEngineView& pane)
{
    const auto answer = std::make_shared<LateAnswer<QString>>();
    pane.page()->toPlainText([answer](const QString& t) {
        answer->value = t;
        answer->done = true;
    });
    if (!waitUntil([&] { return answer->done; }, kScriptAnswerTimeoutMs))
        qWarning("the pane gave no text");
    return answer->value;
}

// Waits until the pane, its loads ended, holds this phrase, and tells whether it
// came. The answer is the one the wait ended on: a wait that checks again after
// it passed (as QTRY does) may read a document the engine is replacing by then,
// and a page still on its way shows the text of the one before.
[[nodiscard]] inline bool paneShowsText(QWebEngineView& pane, const QString& phrase,
                                        int timeoutMs = kWebTimeoutMs)
{
    return waitUntil([&] { return !pane.page()->isLoading() && paneText(pane).contains(phrase); },
                     timeoutMs);
}

// Runs a script in the pane and returns its result.
// world: a saved copy runs no script of its own, but one of the program's world.
inline QVariant runScript(QWebEngineView& pane, const QString& script,
                          quint32 world = QWebEngineScript::MainWorld)
{
    const auto answer = std::make_shared<LateAnswer<QVariant>>();
    pane.page()->runJavaScript(script, world, [answer](const QVariant& result) {
        answer->value = result;
        answer->done = true;
    });
    if (!waitUntil([&] { return answer->done; }, kScriptAnswerTimeoutMs))
        qWarning("the pane ran no script");
    return answer->value;
}

// Runs a script in the program's own script world of the pane's page, which runs
// where the page's scripts are off (reader pages, saved copies).
inline QVariant runProgramWorldScript(QWebEngineView& pane, const QString& script)
{
    const auto answer = std::make_shared<LateAnswer<QVariant>>();
    pane.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                               [answer](const QVariant& result) {
                                   answer->value = result;
                                   answer->done = true;
                               });
    if (!waitUntil([&] { return answer->done; }, kScriptAnswerTimeoutMs))
        qWarning("the pane ran no script in the program's world");
    return answer->value;
}

// Waits until the page the pane names has drawn two frames: mouse input that
// comes before is dropped by the engine. A failed wait fails the test. The pane
// names the page asked for before the engine has put it on screen, and the one
// before may share its title; so the wait starts once the pane's history has the
// page as its current entry, which it becomes when the engine shows it, and is
// armed again in each new document.
inline void waitUntilDrawn(QWebEngineView& pane, quint32 world = QWebEngineScript::MainWorld)
{
    runScript(pane, QStringLiteral("window.lexivaneDrawn = undefined"), world);
    const QString armedDrawn = QStringLiteral(
        "(function() { if (window.lexivaneDrawn === undefined) { window.lexivaneDrawn = false;"
        " requestAnimationFrame(() => requestAnimationFrame(() => {"
        " window.lexivaneDrawn = true; })); } return window.lexivaneDrawn; })()");
    // Asked once per try: asked again after it passed, in a document that came
    // meanwhile, the wait would be armed anew and fail at once.
    const auto drawn = [&] {
        return pane.history()->currentItem().url() == pane.url() &&
               runScript(pane, armedDrawn, world).toBool();
    };
    QVERIFY2(waitUntil(drawn, kWebTimeoutMs), qPrintable(pane.url().toString()));
}

// Follows the link with this text with a click of the mouse, as a user would: a
// click made by a script carries no user gesture, and the engine may drop the
// navigation it starts while one of its own is still settling.
inline void followLink(QWebEngineView& pane, const QString& linkText,
                       quint32 world = QWebEngineScript::MainWorld)
{
    waitUntilDrawn(pane, world);
    if (QTest::currentTestFailed())
        return;
    const QString script =
        QStringLiteral("(function(t){for (const a of document.querySelectorAll('a'))"
                       "if (a.textContent === t) { a.scrollIntoView({block: 'center'});"
                       "const r = a.getClientRects()[0];"
                       "return [r.left + Math.min(r.width, 8) / 2, r.top + r.height / 2]; }"
                       "return null;})(%1)")
            .arg(QString::fromUtf8(
                     QJsonDocument(QJsonArray{linkText}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    const QVariantList at = runScript(pane, script, world).toList();
    QVERIFY2(at.size() == 2, qPrintable(linkText));
    const qreal zoom = pane.zoomFactor();
    const QPoint point(qRound(at[0].toDouble() * zoom), qRound(at[1].toDouble() * zoom));
    QWidget* target = pane.focusProxy() ? pane.focusProxy() : &pane;
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
}

} // namespace lexivane::testing
