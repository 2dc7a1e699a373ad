#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace lexivane {

// The keywords and links of a dictionary in record order, kept as the file holds
// them (UTF-8) in two large buffers, so that a million entries stay small and are
// quick to read. Records whose Key is null are left out: they are never listed and
// never match.
class DictionarySnapshot
{
public:
    DictionarySnapshot();

    qsizetype size() const { return qsizetype(keyStarts_.size()) - 1; }
    QByteArrayView keyUtf8(qsizetype i) const
    {
        const qsizetype start = keyStarts_[size_t(i)];
        return QByteArrayView(keys_.data() + start, keyStarts_[size_t(i) + 1] - start);
    }
    QString key(qsizetype i) const;
    // The record's Link; nullopt when it holds no value.
    std::optional<QString> link(qsizetype i) const;

    // Building: one call per record with a non-null Key, in record order.
    void append(QByteArrayView keyUtf8, std::optional<QByteArrayView> linkUtf8);
    void squeeze();

    std::size_t memoryBytes() const;

private:
    std::vector<char> keys_;
    std::vector<qsizetype> keyStarts_;
    std::vector<char> links_;
    // Where each record's link starts in links_ and its length; -1 for a null link.
    std::vector<qsizetype> linkStarts_;
    std::vector<qsizetype> linkLengths_;
};

} // namespace lexivane
