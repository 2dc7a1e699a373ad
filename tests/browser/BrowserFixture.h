#pragma once

#include "LoopbackWebServer.h"
#include "platform/AppContext.h"
#include "support/RecordingDesktop.h"

namespace lexivane::testing {

// Web loads on a shared, busy machine can take a while.
constexpr int kWebTimeoutMs = 30000;

// The program-wide values of a test run, with every web address on the loopback
// server: the maker's site at "/maker", the search engine at its root.
struct WebContext
{
    explicit WebContext(bool online, const QString& dictionaryPath = {})
        : context{.desktop = desktop, .dictionaryPath = dictionaryPath}
    {
        desktop.online = online;
        context.onlineAtStart = online;
        context.endpoints.makerSite = server.address("/maker");
        context.endpoints.helpSite = server.address("/help");
        context.endpoints.searchEngine = server.base();
        context.endpoints.searchClient = "pub-1234567890123456";
    }

    LoopbackWebServer server;
    RecordingDesktop desktop;
    AppContext context;
};

} // namespace lexivane::testing
