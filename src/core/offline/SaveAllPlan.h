#pragma once

#include "SavedIndex.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace lexivane {

class DictionarySnapshot;

// A copy younger than this is not fetched again by Save All.
inline constexpr int kFreshCopyDays = 30;

struct PageToSave
{
    QString address;
    // Every keyword that points at the address, in record order.
    QStringList keywords;
};

// Whether an entry's address is a web page that can be saved: http or https, with a host.
bool isSavableAddress(const QString& address);

// Every record's keyword and address, in record order; records without an
// address are left out.
QList<EntryAddress> entryAddressesOf(const DictionarySnapshot& dictionary);

// What Save All fetches: each savable address of the dictionary once, in the order
// of its first record, unless it has a copy saved less than kFreshCopyDays before
// now. A run stopped halfway leaves fresh copies behind, so the next run fetches
// only the rest.
QList<PageToSave> saveAllPlan(const QList<EntryAddress>& entries,
                              const QHash<QString, QDateTime>& savedTimes, const QDateTime& now);

// After this many failures in a row that say a site cannot be reached, Save All
// stops: every other page of that site would fail alike.
inline constexpr int kUnreachableInARow = 5;
inline const QString kSiteUnreachableStop =
    QStringLiteral("The site of the entries cannot be reached now. The next run saves the rest.");

// Counts, server by server (host and port), the pages that failed in a row because
// their site could not be reached; any other outcome there starts the count again.
class UnreachableHosts
{
public:
    // One page's outcome, by its address. True when its host has now failed
    // kUnreachableInARow times in a row so.
    bool record(const QString& address, bool unreachable);

private:
    QHash<QString, int> inARow_;
};

} // namespace lexivane
