#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <memory>
#include <mutex>
#include <optional>

namespace lexivane {

class DictionarySnapshot;

// An address as the browser engine compares pages: scheme and host lower-cased,
// the root path "/" where there is none, a default port dropped, the fragment
// dropped, everything else percent-encoded as the engine sends it. Empty for text
// that is no absolute address.
QString comparableAddress(const QUrl& url);
QString comparableAddress(const QString& address);

// Which record's page an address is: the dictionary's links in their comparable
// form, made the first time a link is followed (by whichever thread asks first),
// so that a session that follows none never pays for them.
class EntryAddresses
{
public:
    explicit EntryAddresses(std::shared_ptr<const DictionarySnapshot> snapshot)
        : snapshot_(std::move(snapshot))
    {
    }
    // The first record, in record order, whose link is this address: the one a
    // lookup of its keyword finds first. Nothing when no record's is.
    std::optional<qsizetype> recordAt(const QUrl& url) const;

private:
    std::shared_ptr<const DictionarySnapshot> snapshot_;
    mutable std::once_flag made_;
    mutable QHash<QString, qsizetype> records_;
};

// The entry a link leads to: its keyword as listed (trimmed of blanks), its record,
// and its address as the dictionary has it.
struct LinkedEntry
{
    QString keyword;
    qsizetype record = -1;
    QString address;

    friend bool operator==(const LinkedEntry&, const LinkedEntry&) = default;
};

} // namespace lexivane
