#pragma once

#include <QString>

namespace lexivane {

// The addresses the program knows. The maker's hosts are reserved example names
// until the maker sets real ones; tests point all of them at a loopback server.
struct WebEndpoints
{
    QString makerSite = QStringLiteral("http://www.orvendal.example");
    QString helpSite = QStringLiteral("http://help.orvendal.example");
    QString searchEngine = QStringLiteral("https://www.google.com");
    QString searchClient = QStringLiteral("pub-0000000000000000");
};

} // namespace lexivane
