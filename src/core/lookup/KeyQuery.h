#pragma once

#include "LoweredKeys.h"
#include "StopFlag.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <utility>
#include <vector>

namespace lexivane {

// Makes room without writing to it: a scan sizes its result for every key and
// then writes only its matches, so that a million zeros are not written first.
template <typename T> struct UnwrittenAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <typename U> UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}

    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Positions into the keys, in record order. Four bytes a row: a one-letter text
// lists nearly every keyword, and the list is written and read once per key press.
using KeyRows = std::vector<quint32, UnwrittenAllocator<quint32>>;

// What a key of the keyword list must hold to be listed, in the form the keys are
// packed in (lower-cased UTF-8, and without accents when matching ignores them).
struct KeyQuery
{
    enum class Kind
    {
        // Exact: the key begins with the needle.
        Prefix,
        // WildCard: the key holds the needle anywhere; the empty needle matches
        // every key that is not empty.
        Part
    };
    Kind kind = Kind::Prefix;
    QByteArray needle;
    // The needle, and so the keys it is compared with, are without accents.
    bool ignoresAccents = false;

    bool matches(QByteArrayView key) const;
    // Every key this query matches is matched by `wider` as well, so this one's
    // rows can be picked out of wider's instead of scanning every key.
    bool narrows(const KeyQuery& wider) const;

    friend bool operator==(const KeyQuery&, const KeyQuery&) = default;
};

// Every key the query matches. A long list is split among the processor's cores;
// `partSize` is the fewest keys worth a thread of their own.
KeyRows matchKeys(const LoweredKeys& keys, const KeyQuery& query, const StopFlag* stop = nullptr,
                  qsizetype partSize = 200'000);
// The rows among `among` (record order) whose keys the query matches.
KeyRows matchAmong(const LoweredKeys& keys, const KeyQuery& query, const KeyRows& among,
                   const StopFlag* stop = nullptr);

} // namespace lexivane
