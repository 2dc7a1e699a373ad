/*
 * Opens an address in the browser through Desktop, either as given or built from a WebPage by
 * webPageAddress.
 */
#include "OpenWebPage.h"

#include "core/platform/Desktop.h"

namespace lexivane {

void openWebPage(Desktop& desktop, const QString& address)
{
    desktop.openInBrowser(address);
}

void openWebPage(Desktop& desktop, const WebEndpoints& endpoints, WebPage page)
{
    openWebPage(desktop, webPageAddress(endpoints, page));
}

} // namespace lexivane
