/*
 * Builds the list of pages that Save All fetches from a dictionary's records, and tracks
 * unreachable servers while the run goes on. entryAddressesOf pairs each record's keyword with its
 * address. saveAllPlan walks those pairs once: it merges repeated addresses into one page and
 * drops addresses that cannot be saved or already have a fresh copy. UnreachableHosts keeps a
 * per-server count of failures in a row, and any other outcome resets it.
 */
#include "SaveAllPlan.h"

#include "core/store/DictionarySnapshot.h"

#include <QSet>
#include <QUrl>

namespace lexivane {

bool isSavableAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

QList<EntryAddress> entryAddressesOf(const DictionarySnapshot& dictionary)
{
    QList<EntryAddress> entries;
    entries.reserve(dictionary.size());
    dictionary.forEachLink([&](qsizetype i, std::optional<QString> link) {
        if (link)
            entries.append({dictionary.key(i), std::move(*link)});
    });
    return entries;
}

QList<PageToSave> saveAllPlan(const QList<EntryAddress>& entries,
                              const QHash<QString, QDateTime>& savedTimes, const QDateTime& now)
{
    const QDateTime freshSince = now.addDays(-kFreshCopyDays);
    QList<PageToSave> plan;
    // Position of each planned address in plan, so a later record with that address adds its
    // keyword to the existing page rather than adding a second fetch.
    QHash<QString, qsizetype> planned;
    // Rejected addresses, so later records with them skip the savability and freshness checks.
    QSet<QString> skipped;
    for (const EntryAddress& entry : entries) {
        if (const auto at = planned.constFind(entry.address); at != planned.cend()) {
            plan[*at].keywords.append(entry.keyword);
            continue;
        }
        if (skipped.contains(entry.address))
            continue;
        const auto saved = savedTimes.constFind(entry.address);
        if (!isSavableAddress(entry.address) ||
            (saved != savedTimes.cend() && *saved > freshSince)) {
            skipped.insert(entry.address);
            continue;
        }
        planned.insert(entry.address, plan.size());
        plan.append({entry.address, {entry.keyword}});
    }
    return plan;
}

bool UnreachableHosts::record(const QString& address, bool unreachable)
{
    // A server is its host and port: a refused port says nothing of another.
    const QUrl url(address);
    const QString host = url.host().toLower() + u':' +
                         QString::number(url.port(url.scheme() == u"https" ? 443 : 80));
    if (!unreachable) {
        inARow_.remove(host);
        return false;
    }
    return ++inARow_[host] >= kUnreachableInARow;
}

} // namespace lexivane
