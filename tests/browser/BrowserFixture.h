#pragma once

#include "LoopbackWebServer.h"
#include "support/MainWindowHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace lexivane::testing {

// Web loads on a shared, busy machine can take a while.
constexpr int kWebTimeoutMs = 30000;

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
    return pane.url().scheme() == u"lexivane" && pane.title() == title &&
           !pane.page()->isLoading();
}

// The pane's text as a screen reader gets it.
inline QString paneText(QWebEngineView& pane)
{
    QString text;
    bool done = false;
    pane.page()->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kWebTimeoutMs))
        qWarning("the pane gave no text");
    return text;
}

// Follows the link with this text as a user's click would.
inline void followLink(QWebEngineView& pane, const QString& linkText)
{
    const QString script =
        QStringLiteral("(function(t){for (const a of document.querySelectorAll('a'))"
                       "if (a.textContent === t) { a.click(); return true; } return false;})(%1)")
            .arg(QString::fromUtf8(
                     QJsonDocument(QJsonArray{linkText}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    bool found = false, done = false;
    pane.page()->runJavaScript(script, [&](const QVariant& result) {
        found = result.toBool();
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, kWebTimeoutMs);
    QVERIFY2(found, qPrintable(linkText));
}

} // namespace lexivane::testing
