/*
 * Prepares a refer-a-friend form for sending. trimmedReferral strips the typed fields,
 * referralRefusal picks the first failed check as the one message to show, and referralAddress
 * packs the five values and the product page's address into the query of one address on the
 * maker's site, each value percent-encoded.
 */
#include "Referral.h"

#include "WebLinks.h"
#include "core/platform/BlankText.h"

#include <QUrl>

namespace lexivane {

namespace {

QString trimmed(const QString& text)
{
    return trimSpaces(text).toString();
}

bool isProperEmail(const QString& text)
{
    // Accepts any text that holds at least one "@" and one ".", in either order, for example
    // "a.b@c".
    return text.contains(u'@') && text.contains(u'.');
}

// Left empty or left as its placeholder.
bool untouched(const QString& value, const QString& placeholder)
{
    return value.isEmpty() || value == placeholder;
}

QString encoded(const QString& value)
{
    // The encoded bytes are all ASCII, so reading them as Latin-1 loses nothing; "é" becomes
    // "%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

ReferralValues trimmedReferral(const ReferralValues& typed)
{
    // The values go in the struct's declared order: sender name, sender email, message, friend
    // name, friend email.
    return {trimmed(typed.senderName), trimmed(typed.senderEmail), trimmed(typed.message),
            trimmed(typed.friendName), trimmed(typed.friendEmail)};
}

std::optional<QString> referralRefusal(const ReferralValues& values)
{
    // Distinctness comes first, so two empty addresses are "not distinct".
    if (values.senderEmail == values.friendEmail)
        return QStringLiteral("Please Enter Distinct Email Addresses");
    // With every field left at its placeholder, the two addresses differ and neither holds "@", so
    // the answer is the proper-address message.
    if (!isProperEmail(values.senderEmail) || !isProperEmail(values.friendEmail))
        return QStringLiteral("Please Enter Proper Email Address");
    if (untouched(values.senderName, kSenderNamePlaceholder))
        return QStringLiteral("Please Enter Your Name");
    if (untouched(values.senderEmail, kSenderEmailPlaceholder))
        return QStringLiteral("Please Enter Your Email");
    if (untouched(values.message, kMessagePlaceholder))
        return QStringLiteral("Please Enter Your Message");
    if (untouched(values.friendName, kFriendNamePlaceholder))
        return QStringLiteral("Please Enter Your Friend's Name");
    if (untouched(values.friendEmail, kFriendEmailPlaceholder))
        return QStringLiteral("Please Enter Your Friend's Email");
    return std::nullopt;
}

QString referralAddress(const WebEndpoints& endpoints, const ReferralValues& values)
{
    // taf1 to taf5 carry the fields in struct order and taf6 carries the product page, whose ":"
    // and "/" are encoded too.
    return endpoints.makerSite + u"/ovms-refer-a-friend.php?taf1=" + encoded(values.senderName) +
           u"&taf2=" + encoded(values.senderEmail) + u"&taf3=" + encoded(values.message) +
           u"&taf4=" + encoded(values.friendName) + u"&taf5=" + encoded(values.friendEmail) +
           u"&taf6=" + encoded(webPageAddress(endpoints, WebPage::Product));
}

} // namespace lexivane
