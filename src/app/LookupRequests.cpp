#include "LookupRequests.h"

#include "HandOverLog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace lexivane {

Q_LOGGING_CATEGORY(lcHandOver, "lexivane.handover", QtWarningMsg)

namespace {

const QString kVersionKey = QStringLiteral("version");
const QString kLookupKey = QStringLiteral("lookup");
const QString kPopupKey = QStringLiteral("popup");
constexpr int kRequestVersion = 1;

bool isBlankTerm(const QString& term)
{
    for (QChar c : term)
        if (!c.isSpace())
            return false;
    return true;
}

DecodedLookupRequest refused(const QString& problem)
{
    return {.term = std::nullopt, .problem = problem};
}

} // namespace

QString cleanLookupTerm(const QString& term)
{
    qsizetype end = 0;
    for (qsizetype characters = 0; end < term.size() && characters < kMaxLookupTermLength;
         ++characters) {
        const bool pair =
            term[end].isHighSurrogate() && end + 1 < term.size() && term[end + 1].isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(term[end], term[end + 1]) : term[end].unicode();
        if (QChar::category(c) == QChar::Other_Control)
            break;
        end += pair ? 2 : 1;
    }
    const QString cut = term.left(end);
    return isBlankTerm(cut) ? QString() : cut;
}

QString lookupTermFromWords(const QStringList& words)
{
    return cleanLookupTerm(words.join(u' '));
}

QByteArray encodeLookupRequest(const QString& term, LookupRequestKind kind)
{
    const QString& key = kind == LookupRequestKind::Popup ? kPopupKey : kLookupKey;
    const QJsonObject request{{kVersionKey, kRequestVersion}, {key, term}};
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}

DecodedLookupRequest decodeLookupRequest(const QByteArray& line)
{
    if (line.size() > kMaxLookupRequestBytes)
        return refused(QStringLiteral("longer than %1 bytes").arg(kMaxLookupRequestBytes));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError)
        return refused(QStringLiteral("not JSON: ") + error.errorString());
    if (!document.isObject())
        return refused(QStringLiteral("not a JSON object"));
    const QJsonObject request = document.object();
    const LookupRequestKind kind =
        request.contains(kPopupKey) ? LookupRequestKind::Popup : LookupRequestKind::Lookup;
    const QString& termKey = kind == LookupRequestKind::Popup ? kPopupKey : kLookupKey;
    if (request.size() != 2 || !request.contains(kVersionKey) || !request.contains(termKey))
        return refused(
            QStringLiteral("not exactly the keys \"version\" and \"lookup\" or \"popup\""));
    const QJsonValue version = request.value(kVersionKey);
    if (!version.isDouble() || version.toDouble() != kRequestVersion)
        return refused(QStringLiteral("not version %1").arg(kRequestVersion));
    const QJsonValue lookup = request.value(termKey);
    if (!lookup.isString())
        return refused(QStringLiteral("the term is not a string"));
    const QString term = lookup.toString();
    // The popup shows its own words for an empty term; blanks are never sent.
    const bool emptyAllowed = kind == LookupRequestKind::Popup && term.isEmpty();
    if (!emptyAllowed && (term.isEmpty() || cleanLookupTerm(term) != term))
        return refused(QStringLiteral("the term is blank, too long or holds a control character"));
    return {.term = term, .problem = {}, .kind = kind};
}

} // namespace lexivane
