#include "DictionarySnapshot.h"

#include "Utf8Text.h"

namespace lexivane {

DictionarySnapshot::DictionarySnapshot() : keyStarts_{0} {}

QString DictionarySnapshot::key(qsizetype i) const
{
    return textFromUtf8(keyUtf8(i));
}

std::optional<QString> DictionarySnapshot::link(qsizetype i) const
{
    const qsizetype start = linkStarts_[size_t(i)];
    if (start < 0)
        return std::nullopt;
    return textFromUtf8(QByteArrayView(links_.data() + start, linkLengths_[size_t(i)]));
}

void DictionarySnapshot::append(QByteArrayView keyUtf8, std::optional<QByteArrayView> linkUtf8)
{
    keys_.insert(keys_.end(), keyUtf8.begin(), keyUtf8.end());
    keyStarts_.push_back(qsizetype(keys_.size()));
    if (!linkUtf8) {
        linkStarts_.push_back(-1);
        linkLengths_.push_back(-1);
        return;
    }
    linkStarts_.push_back(qsizetype(links_.size()));
    linkLengths_.push_back(linkUtf8->size());
    links_.insert(links_.end(), linkUtf8->begin(), linkUtf8->end());
}

void DictionarySnapshot::squeeze()
{
    keys_.shrink_to_fit();
    links_.shrink_to_fit();
    keyStarts_.shrink_to_fit();
    linkStarts_.shrink_to_fit();
    linkLengths_.shrink_to_fit();
}

std::size_t DictionarySnapshot::memoryBytes() const
{
    return keys_.capacity() + links_.capacity() +
           (keyStarts_.capacity() + linkStarts_.capacity() + linkLengths_.capacity()) *
               sizeof(qsizetype);
}

} // namespace lexivane
