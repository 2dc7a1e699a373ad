#include "KeyMatcher.h"

#include "core/store/LowerCase.h"
#include "core/store/Utf8Text.h"

#include <algorithm>
#include <cstring>

namespace lexivane {

KeyMatcher::KeyMatcher(Mode mode, QStringView loweredTermOrPattern)
    : mode_(mode), pattern_(loweredTermOrPattern.toUtf8())
{
}

namespace {

inline char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

} // namespace

bool KeyMatcher::matches(QByteArrayView keyUtf8)
{
    // Most keys are short ASCII text and differ from the term at once, so they are
    // compared in place, lower-casing byte by byte (which is exact for ASCII); a
    // key with other characters, or a long one, is lower-cased whole first.
    const char* key = keyUtf8.data();
    const qsizetype length = keyUtf8.size();
    const char* pattern = pattern_.constData();
    const qsizetype patternLength = pattern_.size();
    if (mode_ == Mode::Exact) {
        const qsizetype compared = std::min(length, patternLength);
        for (qsizetype i = 0; i < compared; ++i) {
            if (!isAscii(key[i]))
                return matchesLoweredWhole(keyUtf8);
            if (lowerAscii(key[i]) != pattern[i])
                return false;
        }
        return length >= patternLength;
    }
    if (patternLength == 0)
        return length > 0;
    if (length > kShortKey)
        return matchesLoweredWhole(keyUtf8);
    // Lower-casing the whole key leaves its leading ASCII bytes as they are lowered
    // here, so a match found among them stands.
    for (qsizetype start = 0; start < length; ++start) {
        if (!isAscii(key[start]))
            return matchesLoweredWhole(keyUtf8);
        if (start + patternLength > length || lowerAscii(key[start]) != pattern[0])
            continue;
        qsizetype i = 1;
        while (i < patternLength && isAscii(key[start + i]) &&
               lowerAscii(key[start + i]) == pattern[i])
            ++i;
        if (i == patternLength)
            return true;
    }
    return false;
}

bool KeyMatcher::matchesLoweredWhole(QByteArrayView keyUtf8)
{
    scratch_.clear();
    appendLowered(keyUtf8, scratch_);
    return matchesLowered(scratch_);
}

bool KeyMatcher::matchesLowered(QByteArrayView lowered) const
{
    if (mode_ == Mode::Exact)
        return lowered.size() >= pattern_.size() &&
               std::memcmp(lowered.data(), pattern_.constData(), size_t(pattern_.size())) == 0;
    if (pattern_.isEmpty())
        return !lowered.isEmpty();
    return memmem(lowered.data(), size_t(lowered.size()), pattern_.constData(),
                  size_t(pattern_.size())) != nullptr;
}

} // namespace lexivane
