/*
 * Each distinct link is stored once. Its bytes are copied into large blocks that are never
 * reallocated, and the hash set keeps string_views into those blocks, so the views stay valid for
 * as long as the LinkSet lives.
 */
#include "LinkSet.h"

#include <algorithm>
#include <cstring>

namespace lexivane {

namespace {

constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

std::string_view view(QByteArrayView utf8)
{
    return std::string_view(utf8.data(), std::size_t(utf8.size()));
}

} // namespace

std::string_view LinkSet::store(QByteArrayView utf8)
{
    const std::size_t size = std::size_t(utf8.size());
    // A text longer than the room left starts a new block of 1 MiB, or of the text's own size if
    // that is larger; the old block's tail is left unused.
    if (size > blockFree_) {
        const std::size_t blockSize = std::max(kBlockBytes, size);
        blocks_.push_back(std::make_unique<char[]>(blockSize));
        blockEnd_ = blocks_.back().get();
        blockFree_ = blockSize;
    }
    char* start = blockEnd_;
    if (size > 0)
        std::memcpy(start, utf8.data(), size);
    blockEnd_ += size;
    blockFree_ -= size;
    return std::string_view(start, size);
}

bool LinkSet::insert(QByteArrayView utf8)
{
    // Checking first keeps a duplicate from being copied into a block.
    if (contains(utf8))
        return false;
    set_.insert(store(utf8));
    return true;
}

bool LinkSet::contains(QByteArrayView utf8) const
{
    return set_.contains(view(utf8));
}

} // namespace lexivane
