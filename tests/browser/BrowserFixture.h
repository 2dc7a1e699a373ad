#pragma once

#include "LoopbackWebServer.h"
#include "support/MainWindowHarness.h"

#include <QWebEngineView>

namespace lexivane::testing {

// Web loads on a shared, busy machine can take a while.
constexpr int kWebTimeoutMs = 30000;

// The program-wide values of a test run, with every web address on the loopback
// server: the maker's site at "/maker", the search engine at its root.
struct WebContext : TestContext
{
    explicit WebContext(bool online, const QString& dictionaryPath = {})
        : TestContext(dictionaryPath)
    {
        desktop.online = online;
        context.onlineAtStart = online;
        context.endpoints.makerSite = server.address("/maker");
        context.endpoints.helpSite = server.address("/help");
        context.endpoints.searchEngine = server.base();
        context.endpoints.searchClient = "pub-1234567890123456";
    }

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

} // namespace lexivane::testing
