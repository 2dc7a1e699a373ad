#pragma once

#include <QByteArrayView>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lexivane {

// A set of links as UTF-8 text, compared exactly (case-sensitive, no trimming).
// The texts are copied into a few large blocks that never move, and the set holds
// views into them: a million links cost their bytes and one small node each, not a
// string object apiece.
class LinkSet
{
public:
    void reserve(std::size_t links) { set_.reserve(links); }
    // Adds a link; false when it was there already.
    bool insert(QByteArrayView utf8);
    bool contains(QByteArrayView utf8) const;
    std::size_t size() const { return set_.size(); }

private:
    std::string_view store(QByteArrayView utf8);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockFree_ = 0;
    char* blockEnd_ = nullptr;
    std::unordered_set<std::string_view> set_;
};

} // namespace lexivane
