#include "AddressPolicy.h"

namespace lexivane {

bool isLoadableAddress(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"file")
        return !url.path().isEmpty();
    // The program's own pages, and the commands their links run.
    if (scheme == u"lexivane")
        return !url.path().isEmpty();
    return url == QUrl(QStringLiteral("about:blank"));
}

std::optional<QUrl> loadableAddress(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!isLoadableAddress(url))
        return std::nullopt;
    return url;
}

} // namespace lexivane
