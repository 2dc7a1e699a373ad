/*
 * Keeps the lookup commands' view of the dictionary file. current() asks the reader for a snapshot
 * and builds the lowered keys, stems and addresses again only when the snapshot pointer changes.
 * When reading fails it falls back to one shared empty view. entryAt and the address filter
 * resolve page addresses against a view, and allRows lists every record.
 */
#include "LookupDictionary.h"

#include <numeric>

namespace lexivane {

namespace {

DictionaryView emptyView()
{
    // Built on the first call and shared by every empty view, so a failing read allocates nothing
    // new.
    static const auto lowered = std::make_shared<const LoweredKeys>();
    static const auto snapshot = std::make_shared<const DictionarySnapshot>();
    static const auto accentFree = std::make_shared<const AccentFreeKeys>(lowered);
    static const DictionaryView empty{snapshot, lowered, accentFree,
                                      std::make_shared<const StemmedKeys>(lowered, accentFree),
                                      std::make_shared<const EntryAddresses>(snapshot)};
    return empty;
}

} // namespace

LookupDictionary::LookupDictionary(QString path) : reader_(std::move(path)), view_(emptyView()) {}

// A freshly constructed object replaces the whole state: a new reader, an empty view and a cleared
// error.
void LookupDictionary::replace(QString path)
{
    *this = LookupDictionary(std::move(path));
}

DictionaryView LookupDictionary::current()
{
    auto snapshot = reader_.current();
    if (!snapshot) {
        lastError_ = snapshot.error();
        // The empty snapshot differs from any snapshot read later, so the next successful read
        // builds a new view.
        view_ = emptyView();
        return view_;
    }
    lastError_.clear();
    // The same snapshot object keeps the cached view, along with any stems already built for it.
    if (*snapshot != view_.snapshot) {
        view_ = viewOf(*snapshot);
    }
    return view_;
}

DictionaryView viewOf(std::shared_ptr<const DictionarySnapshot> snapshot)
{
    auto lowered = std::make_shared<const LoweredKeys>(LoweredKeys::from(*snapshot));
    auto accentFree = std::make_shared<const AccentFreeKeys>(lowered);
    // The stem indexes are only built when first asked for, so making this object is cheap.
    auto stems = std::make_shared<const StemmedKeys>(lowered, accentFree);
    auto addresses = std::make_shared<const EntryAddresses>(snapshot);
    return {std::move(snapshot), std::move(lowered), std::move(accentFree), std::move(stems),
            std::move(addresses)};
}

std::optional<LinkedEntry> entryAt(const DictionaryView& view, const QUrl& url)
{
    const std::optional<qsizetype> record = view.addresses->recordAt(url);
    if (!record)
        return std::nullopt;
    // The key is given with its surrounding spaces trimmed, and a record without a link gives an
    // empty address.
    return LinkedEntry{trimSpaces(view.snapshot->key(*record)).toString(), *record,
                       view.snapshot->link(*record).value_or(QString())};
}

std::function<QStringList(const QStringList&)> entryAddressFilter(LookupDictionary& dictionary)
{
    // Each call reads the dictionary as it is now; the dictionary is held by reference and must
    // outlive the filter.
    return [&dictionary](const QStringList& addresses) {
        const DictionaryView view = dictionary.current();
        QStringList entries;
        for (const QString& address : addresses)
            if (entryAt(view, QUrl(address)))
                entries.append(address);
        return entries;
    };
}

std::vector<qsizetype> allRows(const DictionaryView& view)
{
    std::vector<qsizetype> rows(size_t(view.size()));
    // Rows 0 through size − 1, in record order.
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    return rows;
}

} // namespace lexivane
