#pragma once

#include "EntryAddresses.h"
#include "KeyStems.h"
#include "LoweredKeys.h"
#include "MatchingRules.h"
#include "core/store/DictionaryReader.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

namespace lexivane {

// What the lookup commands work on: the dictionary's keywords and links in record
// order, with their lower-cased form for matching. Never null: an unreadable
// dictionary gives an empty one.
struct DictionaryView
{
    std::shared_ptr<const DictionarySnapshot> snapshot;
    std::shared_ptr<const LoweredKeys> lowered;
    std::shared_ptr<const AccentFreeKeys> accentFree;
    // The keys by the stems of their words, made when first asked for.
    std::shared_ptr<const StemmedKeys> stems;
    // Which record's page an address is, made when first asked for.
    std::shared_ptr<const EntryAddresses> addresses;

    qsizetype size() const { return snapshot->size(); }
    // The keys the keyword list's matching compares with.
    const LoweredKeys& matchingKeys(bool ignoreAccents) const
    {
        return ignoreAccents ? accentFree->get() : *lowered;
    }
};

// The dictionary file as the lookup commands see it, read again only when the file
// has changed since the last command. The running program holds the one instance
// and lends it to the windows and commands.
class LookupDictionary
{
public:
    explicit LookupDictionary(QString path);

    // Lookups read another file from now on (an update that had to copy the
    // system's dictionary writes the user's copy).
    void replace(QString path);

    // The dictionary as the file holds it now. On failure the view is empty and
    // lastError() says why.
    DictionaryView current();
    const QString& lastError() const { return lastError_; }
    bool readable() const { return lastError_.isEmpty(); }
    const QString& path() const { return reader_.path(); }

private:
    DictionaryReader reader_;
    DictionaryView view_;
    QString lastError_;
};

// The view of a snapshot, its keys lower-cased.
DictionaryView viewOf(std::shared_ptr<const DictionarySnapshot> snapshot);

std::vector<qsizetype> allRows(const DictionaryView& view);

// The entry whose page an address is (compared as the engine compares pages);
// where several keywords share the address, the first record's, as a lookup of
// the address would find it. Nothing for any other address.
std::optional<LinkedEntry> entryAt(const DictionaryView& view, const QUrl& url);

// Those of the addresses that are pages of keywords of the dictionary as it is
// when asked: what an article's links are marked by.
std::function<QStringList(const QStringList&)> entryAddressFilter(LookupDictionary& dictionary);

} // namespace lexivane
