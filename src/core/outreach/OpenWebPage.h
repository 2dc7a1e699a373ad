#pragma once

#include "WebLinks.h"

#include <QString>

namespace lexivane {

class Desktop;

// Opens an address in the user's default browser and returns at once. Whether a
// browser took it is not known and not reported.
void openWebPage(Desktop& desktop, const QString& address);
void openWebPage(Desktop& desktop, const WebEndpoints& endpoints, WebPage page);

} // namespace lexivane
