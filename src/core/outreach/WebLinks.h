#pragma once

#include "core/platform/WebEndpoints.h"

#include <QString>

namespace lexivane {

// The fixed pages of the maker's web presence that the program hands to the
// default browser.
enum class WebPage
{
    Home,
    Product,
    OnlineHelp,
    Download,
    ProductFamily,
    Donation,
    CoBranding,
    FullyBranded,
};

// The complete address of a page: the endpoint's scheme and host, then the page's
// path exactly as the site has it (the home page is the bare host, the product
// page ends in "/", the product-family page has no extension).
QString webPageAddress(const WebEndpoints& endpoints, WebPage page);

} // namespace lexivane
