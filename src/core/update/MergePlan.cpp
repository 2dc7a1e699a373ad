/*
 * Holds an update's Key and Link as normalised UTF-8 in one byte buffer addressed by offset spans,
 * and notes the first unmarked record as rows are appended. A merge is planned by inserting each
 * link into the known set in record order.
 */
#include "MergePlan.h"

#include "core/store/Utf8Text.h"

namespace lexivane {

UpdateRecords::Span UpdateRecords::keep(std::optional<QByteArrayView> utf8)
{
    if (!utf8)
        return {};
    QByteArray scratch;
    const QByteArrayView text = normalisedUtf8(*utf8, scratch);
    // Spans hold offsets, not pointers, so they stay valid when bytes_ grows and reallocates.
    const Span span{qsizetype(bytes_.size()), text.size()};
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return span;
}

void UpdateRecords::append(std::optional<QByteArrayView> key, std::optional<QByteArrayView> link,
                           std::optional<QByteArrayView> names)
{
    // Only the first unmarked row is noted; a null Names counts as unmarked. For example, if rows
    // 0 and 1 are marked and row 2 is not, the value is 2.
    if (firstUnmarked_ < 0 && (!names || *names != QByteArrayView(kUpdateMarker)))
        firstUnmarked_ = size();
    const Span keySpan = keep(key);
    fields_.push_back({keySpan, keep(link)});
}

QByteArrayView normalisedUtf8(QByteArrayView utf8, QByteArray& scratch)
{
    if (isAscii(utf8))
        return utf8;
    scratch = textFromUtf8(utf8).toUtf8();
    return scratch;
}

bool isUpdateFile(const UpdateRecords& update)
{
    return update.hasKey && update.hasLink && update.hasNames && update.allMarked();
}

MergePlan planMerge(const UpdateRecords& update, LinkSet& known)
{
    MergePlan plan;
    for (qsizetype row = 0; row < update.size(); ++row) {
        const std::optional<QByteArrayView> link = update.link(row);
        // insert returns false when the link came from the dictionary or from an earlier row, so
        // that row is skipped.
        if (link && !known.insert(*link)) {
            ++plan.skipped;
            continue;
        }
        plan.newRows.push_back(row);
    }
    return plan;
}

} // namespace lexivane
