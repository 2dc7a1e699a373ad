#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

namespace lexivane {

class DictionarySnapshot;
class LookupDictionary;

// An address in the form a browser pane gives a link, for comparing a link with
// the dictionary's: scheme and host lower-cased, an empty path as "/", no
// fragment. Empty for what is no absolute web address.
QString entryAddressForm(const QUrl& url);

// The addresses of the dictionary's entries, for telling whether a link on a page
// leads to another keyword's page.
class EntryAddresses
{
public:
    EntryAddresses() = default;
    explicit EntryAddresses(const QStringList& links);

    bool contains(const QUrl& url) const;

private:
    QSet<QString> addresses_;
};

// Those of the addresses that are pages of keywords of the dictionary as the file
// holds it now; its addresses are read again only when the dictionary changed.
std::function<QStringList(const QStringList&)> entryAddressFilter(LookupDictionary& dictionary);

} // namespace lexivane
