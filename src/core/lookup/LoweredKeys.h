#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

namespace lexivane {

class DictionarySnapshot;

// Keys lower-cased once and packed into one UTF-8 buffer, each followed by a NUL,
// so that a substring search runs over a single block of memory. UTF-8 keeps the
// buffer half the size of UTF-16, and a whole-character pattern can only match at
// character boundaries.
class LoweredKeys
{
public:
    static LoweredKeys from(const QStringList& keys);
    static LoweredKeys from(const DictionarySnapshot& snapshot);
    // The same keys with their accents taken off (see withoutAccents below),
    // row for row.
    LoweredKeys withoutAccents() const;

    qsizetype size() const { return qsizetype(starts_.size()) - 1; }
    QByteArrayView key(qsizetype i) const
    {
        const quint32 start = starts_[i];
        return QByteArrayView(text_.constData() + start, starts_[i + 1] - start - 1);
    }
    const QByteArray& text() const { return text_; }
    const QList<quint32>& starts() const { return starts_; }

private:
    template <typename KeyAt> static LoweredKeys lowerAll(qsizetype count, KeyAt keyAt);
    // Both implicitly shared, so that the keys of a snapshot, which are already in
    // this form, are not copied. 32-bit: a snapshot refuses keys too long for it.
    QByteArray text_;
    QList<quint32> starts_{0};
};

// The accents taken off a lower-cased text the way the similar keywords fold it:
// decomposed (NFD), the combining marks (Unicode Mn) dropped.
QString withoutAccents(QStringView lowered);

// The keys without their accents, made from the lower-cased keys the first time
// matching asks for them (by whichever thread asks first), so that a user who
// never turns Match Without Accents on never pays for them.
class AccentFreeKeys
{
public:
    explicit AccentFreeKeys(std::shared_ptr<const LoweredKeys> lowered)
        : lowered_(std::move(lowered))
    {
    }
    const LoweredKeys& get() const;

private:
    std::shared_ptr<const LoweredKeys> lowered_;
    mutable std::once_flag made_;
    mutable LoweredKeys keys_;
};

} // namespace lexivane
