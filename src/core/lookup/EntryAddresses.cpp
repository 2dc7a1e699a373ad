/*
 * Brings web addresses to one comparable string and keeps the set of the dictionary's link forms,
 * so a page link can be tested for leading to a keyword's page. entryAddressFilter builds that set
 * again only when the dictionary's snapshot changes.
 */
#include "EntryAddresses.h"

#include "LookupDictionary.h"
#include "core/store/DictionarySnapshot.h"

namespace lexivane {

QString entryAddressForm(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An empty form, as for a mail address or a host-less one, is never found by contains().
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    // Without the fragment, "…/a#b" and "…/a" compare equal; the path keeps its letter case.
    QUrl form = url.adjusted(QUrl::RemoveFragment);
    form.setScheme(scheme);
    form.setHost(url.host().toLower());
    if (form.path().isEmpty())
        form.setPath(QStringLiteral("/"));
    return form.toString(QUrl::FullyEncoded);
}

EntryAddresses::EntryAddresses(const QStringList& links)
{
    for (const QString& link : links) {
        // Links that give no form are skipped.
        const QString form = entryAddressForm(QUrl(link, QUrl::TolerantMode));
        if (!form.isEmpty())
            addresses_.insert(form);
    }
}

bool EntryAddresses::contains(const QUrl& url) const
{
    const QString form = entryAddressForm(url);
    return !form.isEmpty() && addresses_.contains(form);
}

std::function<QStringList(const QStringList&)> entryAddressFilter(LookupDictionary& dictionary)
{
    struct Known
    {
        std::shared_ptr<const DictionarySnapshot> from;
        EntryAddresses addresses;
    };
    // Every copy of the returned function shares Known, so a set built for one call serves the
    // next until the snapshot pointer changes. The dictionary is held by reference and must
    // outlive the function.
    auto known = std::make_shared<Known>();
    return [&dictionary, known](const QStringList& addresses) {
        const DictionaryView view = dictionary.current();
        if (view.snapshot != known->from) {
            QStringList links;
            // Records without a link add nothing.
            view.snapshot->forEachLink([&links](qsizetype, const std::optional<QString>& link) {
                if (link)
                    links.append(*link);
            });
            known->addresses = EntryAddresses(links);
            known->from = view.snapshot;
        }
        QStringList entries;
        for (const QString& address : addresses)
            if (known->addresses.contains(QUrl(address)))
                entries.append(address);
        return entries;
    };
}

} // namespace lexivane
