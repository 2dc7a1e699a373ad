/*
 * Maps each WebPage to its full address, built from one of the two endpoints: the maker's site for
 * the home, product, help, download and product-family pages, and the help site for the donation
 * and branding pages.
 */
#include "WebLinks.h"

namespace lexivane {

QString webPageAddress(const WebEndpoints& endpoints, WebPage page)
{
    switch (page) {
    case WebPage::Home:
        return endpoints.makerSite;
    case WebPage::Product:
        return endpoints.makerSite + u"/lexivane/";
    case WebPage::OnlineHelp:
        return endpoints.makerSite + u"/lexivane/lexivane-help.html";
    case WebPage::Download:
        return endpoints.makerSite + u"/lexivane/download-lexivane.html";
    case WebPage::ProductFamily:
        return endpoints.makerSite + u"/orvendalsoftwares";
    case WebPage::Donation:
        return endpoints.helpSite + u"/donate.html";
    case WebPage::CoBranding:
        return endpoints.helpSite + u"/co-brand.html";
    case WebPage::FullyBranded:
        return endpoints.helpSite + u"/fully-branded.html";
    }
    // Only reached for a value outside the enumerators, such as a cast integer; it falls back to
    // the home page.
    return endpoints.makerSite;
}

} // namespace lexivane
