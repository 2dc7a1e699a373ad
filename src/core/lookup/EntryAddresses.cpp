#include "EntryAddresses.h"

#include "core/store/DictionarySnapshot.h"

namespace lexivane {

namespace {

// The characters an address may hold as the engine writes it, the percent sign of
// an escape included: a link made of these alone needs no parser to compare.
bool plainAddressCharacter(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    return QStringView(u"-._~:/?#@!$&'()*+,;=%").contains(QChar(c));
}

// The common link, "http://host/path?query" in plain characters without user,
// port or escapes, in comparable form without a URL parser; nothing for any other.
std::optional<QString> plainComparable(const QString& address)
{
    qsizetype schemeEnd = address.indexOf(u"://");
    if (schemeEnd <= 0)
        return std::nullopt;
    for (const QChar c : address)
        if (!plainAddressCharacter(c.unicode()) || c == u'%' || c == u'@')
            return std::nullopt;
    const QString scheme = address.left(schemeEnd).toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    const qsizetype hostStart = schemeEnd + 3;
    qsizetype hostEnd = hostStart;
    while (hostEnd < address.size() && !QStringView(u"/?#").contains(address[hostEnd]))
        ++hostEnd;
    const QStringView host = QStringView(address).sliced(hostStart, hostEnd - hostStart);
    if (host.isEmpty() || host.contains(u':'))
        return std::nullopt;
    QStringView rest = QStringView(address).sliced(hostEnd);
    if (const qsizetype fragment = rest.indexOf(u'#'); fragment >= 0)
        rest = rest.first(fragment);
    QString form = scheme + u"://" + host.toString().toLower();
    if (!rest.startsWith(u'/'))
        form += u'/';
    form += rest;
    return form;
}

} // namespace

QString comparableAddress(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    QUrl form = url.adjusted(QUrl::RemoveFragment);
    form.setScheme(form.scheme().toLower());
    form.setHost(form.host().toLower());
    if ((form.scheme() == u"http" && form.port() == 80) ||
        (form.scheme() == u"https" && form.port() == 443))
        form.setPort(-1);
    if (form.path().isEmpty())
        form.setPath(QStringLiteral("/"));
    return form.toString(QUrl::FullyEncoded);
}

QString comparableAddress(const QString& address)
{
    if (auto plain = plainComparable(address))
        return std::move(*plain);
    return comparableAddress(QUrl(address.trimmed()));
}

std::optional<qsizetype> EntryAddresses::recordAt(const QUrl& url) const
{
    std::call_once(made_, [this] {
        records_.reserve(snapshot_->size());
        snapshot_->forEachLink([this](qsizetype record, const std::optional<QString>& link) {
            if (!link || link->isEmpty())
                return;
            const QString form = comparableAddress(*link);
            if (form.isEmpty())
                return;
            // The first record in record order keeps the address (the walk may
            // visit some records late).
            const auto known = records_.constFind(form);
            if (known == records_.cend() || record < *known)
                records_.insert(form, record);
        });
    });
    const QString form = comparableAddress(url);
    if (form.isEmpty())
        return std::nullopt;
    const auto found = records_.constFind(form);
    if (found == records_.cend())
        return std::nullopt;
    return *found;
}

} // namespace lexivane
