#pragma once

#include "LinkSet.h"
#include "store/DictionaryEntry.h"

#include <vector>

namespace lexivane {

// Every record of an update file carries this in Names, and so does every record
// an update adds to the dictionary.
inline const QString kUpdateMarker = QStringLiteral("astro");

// The records of an update file in record order, and which of the columns the
// merge needs the file has.
struct UpdateRecords
{
    std::vector<DictionaryEntry> rows;
    bool hasKey = true;
    bool hasLink = true;
    bool hasNames = true;
};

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
// known. `known` starts as the dictionary's links and ends with the new ones added.
MergePlan planMerge(const std::vector<DictionaryEntry>& update, LinkSet& known);

// The record that the dictionary receives for an update record.
DictionaryEntry newDictionaryRecord(const DictionaryEntry& updateRecord);

} // namespace lexivane
