/*
 * Builds the packed, lower-cased key buffer in three ways: from a plain key list, by adopting a
 * snapshot's buffer, or as an accent-free copy of another buffer. Each builder appends a key's
 * bytes and a NUL, then records the offset just past that NUL. So starts_, which begins at 0, has
 * one more entry than there are keys. AccentFreeKeys makes its copy at most once, on first use.
 */
#include "LoweredKeys.h"

#include "core/store/DictionarySnapshot.h"
#include "core/store/LowerCase.h"
#include "core/store/Utf8Text.h"

namespace lexivane {

template <typename KeyAt> LoweredKeys LoweredKeys::lowerAll(qsizetype count, KeyAt keyAt)
{
    LoweredKeys lowered;
    // A first pass sums each key's bytes plus one for its NUL, so the buffer can be reserved
    // ahead. For keys "ab" and "c" that is 3 + 2 = 5 bytes.
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < count; ++i)
        bytes += keyAt(i).size() + 1;
    lowered.text_.reserve(bytes);
    lowered.starts_.reserve(size_t(count) + 1);
    for (qsizetype i = 0; i < count; ++i) {
        appendLowered(keyAt(i), lowered.text_);
        lowered.text_.append('\0');
        // For "ab" then "c", starts_ goes {0} → {0,3} → {0,3,5}; size() is 2, and key(1) spans
        // offsets 3 to 4.
        lowered.starts_.push_back(quint32(lowered.text_.size()));
    }
    return lowered;
}

LoweredKeys LoweredKeys::from(const QStringList& keys)
{
    // The UTF-8 copies are held here because the lambda returns views into them.
    std::vector<QByteArray> utf8;
    for (const QString& key : keys)
        utf8.push_back(key.toUtf8());
    return lowerAll(keys.size(), [&](qsizetype i) { return QByteArrayView(utf8[size_t(i)]); });
}

LoweredKeys LoweredKeys::from(const DictionarySnapshot& snapshot)
{
    // The snapshot keeps its keys in this very form: shared, not copied.
    LoweredKeys lowered;
    lowered.text_ = snapshot.loweredText();
    lowered.starts_ = snapshot.loweredStarts();
    return lowered;
}

LoweredKeys LoweredKeys::withoutAccents() const
{
    LoweredKeys folded;
    folded.text_.reserve(text_.size());
    folded.starts_.reserve(starts_.size());
    for (qsizetype i = 0; i < size(); ++i) {
        const QByteArrayView key = this->key(i);
        // ASCII has no combining marks and NFD leaves it unchanged, so such keys are copied as
        // they are.
        if (isAscii(key))
            folded.text_.append(key);
        else
            folded.text_.append(lexivane::withoutAccents(textFromUtf8(key)).toUtf8());
        folded.text_.append('\0');
        folded.starts_.push_back(quint32(folded.text_.size()));
    }
    return folded;
}

QString withoutAccents(QStringView lowered)
{
    // NFD splits "é" into "e" plus a combining acute accent, which is Mn and so is dropped below,
    // leaving "e".
    const QString decomposed = lowered.toString().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const char32_t c : decomposed.toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            folded.append(QChar::fromUcs4(c));
    }
    return folded;
}

const LoweredKeys& AccentFreeKeys::get() const
{
    // Concurrent first callers wait for the single build; later calls return the stored keys.
    std::call_once(made_, [this] { keys_ = lowered_->withoutAccents(); });
    return keys_;
}

} // namespace lexivane
