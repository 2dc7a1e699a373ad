#include "ChildLayouts.h"

namespace lexivane {

namespace {

int bandsHeight(const HostDimensions& host)
{
    return host.topBandHeight + host.bottomBandHeight + host.toolbarHeight;
}

} // namespace

HomeLayout homeLayout(const HostDimensions& host)
{
    return {host.width - host.searchPaneWidth - 250, host.height,
            host.height - bandsHeight(host) - 750};
}

SearchWindowLayout searchWindowLayout(const HostDimensions& host)
{
    return {-75,
            -75,
            host.width - host.searchPaneWidth,
            host.height + 100,
            100,
            host.height - bandsHeight(host) - 650};
}

} // namespace lexivane
