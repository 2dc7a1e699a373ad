#pragma once

#include "core/lookup/MatchingRules.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace lexivane {

// The same rules for one key at a time, for a scan that streams the records
// instead of keeping them.
class KeyMatcher
{
public:
    enum class Mode
    {
        Exact,
        WildCard
    };
    // The term or pattern as exactTerm or wildCardPattern formed it.
    KeyMatcher(Mode mode, QStringView loweredTermOrPattern);
    bool matches(QByteArrayView keyUtf8);

private:
    static constexpr qsizetype kShortKey = 256;
    bool matchesLowered(QByteArrayView lowered) const;
    bool matchesLoweredWhole(QByteArrayView keyUtf8);

    Mode mode_;
    QByteArray pattern_;
    QByteArray scratch_;
};

} // namespace lexivane
