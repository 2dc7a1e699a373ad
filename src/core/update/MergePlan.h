#pragma once

#include "LinkSet.h"

#include <QByteArrayView>
#include <optional>
#include <vector>

namespace lexivane {

// Every record of an update file carries this in Names, and so does every record
// an update adds to the dictionary.
inline constexpr char kUpdateMarker[] = "astro";

// The records of an update file in record order: Key and Link as the program reads
// them (UTF-8, one buffer for all), whether every Names is the marker, and which of
// the columns the merge needs the file has.
class UpdateRecords
{
public:
    // One record, its fields as the file holds them; nullopt for NULL.
    void append(std::optional<QByteArrayView> key, std::optional<QByteArrayView> link,
                std::optional<QByteArrayView> names);

    qsizetype size() const { return qsizetype(fields_.size()); }
    std::optional<QByteArrayView> key(qsizetype row) const { return at(fields_[size_t(row)].key); }
    std::optional<QByteArrayView> link(qsizetype row) const
    {
        return at(fields_[size_t(row)].link);
    }
    bool allMarked() const { return firstUnmarked_ < 0; }
    // The first record whose Names is not the marker; -1 when there is none.
    qsizetype firstUnmarked() const { return firstUnmarked_; }

    bool hasKey = true;
    bool hasLink = true;
    bool hasNames = true;

private:
    struct Span
    {
        qsizetype start = -1, length = 0;
    };
    struct Fields
    {
        Span key, link;
    };
    Span keep(std::optional<QByteArrayView> utf8);
    std::optional<QByteArrayView> at(Span span) const
    {
        if (span.start < 0)
            return std::nullopt;
        return QByteArrayView(bytes_.data() + span.start, span.length);
    }

    std::vector<char> bytes_;
    std::vector<Fields> fields_;
    qsizetype firstUnmarked_ = -1;
};

// A field's bytes as the program reads them back, so that links compare and
// records are copied as text: bytes that are not valid UTF-8 stand for replacement
// characters. ASCII comes back as it is; anything else is re-encoded into `scratch`.
QByteArrayView normalisedUtf8(QByteArrayView utf8, QByteArray& scratch);

// Whether the file is an update for a dictionary: it has Key, Link and Names, and
// every record's Names is exactly "astro" (a null or empty value is not).
bool isUpdateFile(const UpdateRecords& update);

// Which update records are new, in record order, and how many were not.
struct MergePlan
{
    std::vector<qsizetype> newRows;
    qsizetype skipped = 0;
};

// Decides which update records the dictionary lacks. A record is known when its
// Link equals, exactly, a link of the dictionary or of an earlier update record;
// of two new records with one link only the first is new. A null link is never
// known. `known` starts as the dictionary's links (those among the update's are
// enough) and ends with the new ones added.
MergePlan planMerge(const UpdateRecords& update, LinkSet& known);

} // namespace lexivane
