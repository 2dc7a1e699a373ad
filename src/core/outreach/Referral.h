#pragma once

#include "core/platform/WebEndpoints.h"

#include <QString>
#include <optional>

namespace lexivane {

// What the refer-a-friend form holds: each field starts with its placeholder.
struct ReferralValues
{
    QString senderName;
    QString senderEmail;
    QString message;
    QString friendName;
    QString friendEmail;
};

inline const QString kSenderNamePlaceholder = QStringLiteral("Your Name");
inline const QString kSenderEmailPlaceholder = QStringLiteral("Your Email Address");
inline const QString kFriendNamePlaceholder = QStringLiteral("Friend's Name");
inline const QString kFriendEmailPlaceholder = QStringLiteral("Friend's Email Address");
inline const QString kMessagePlaceholder = QStringLiteral("Your Message");

// The values as they are kept and checked: leading and trailing spaces removed,
// line breaks and tabs left in place.
ReferralValues trimmedReferral(const ReferralValues& typed);

// The one message that refuses the (trimmed) values, in the order the form checks
// them, or nothing when the referral may go out.
std::optional<QString> referralRefusal(const ReferralValues& values);

// The page of the maker's web site that takes the referral. Every value is
// percent-encoded, so "&", "=", "#", spaces and line breaks arrive as typed and
// cannot add or cut parameters; the last one is the product page's address.
QString referralAddress(const WebEndpoints& endpoints, const ReferralValues& values);

} // namespace lexivane
