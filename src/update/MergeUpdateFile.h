#pragma once

#include <QString>
#include <optional>

namespace lexivane {

// What merging an update file did, or why it did nothing.
struct MergeResult
{
    enum class Kind
    {
        // The new records were added (possibly none).
        Merged,
        // The update file cannot be read as a dictionary file, or has no records.
        NothingToUpdate,
        // The file is not an update: a record without "astro", or a column missing.
        WrongFile,
        // Writing to the dictionary failed; it is as it was before.
        NotWritten,
    };
    Kind kind = Kind::Merged;
    qsizetype added = 0;
    qsizetype skipped = 0;
    // Why nothing was merged, as a phrase for the user.
    QString reason;
    // For a wrong file: the first record (counted from 1) without "astro" in Names
    // and its key; 0 when the file lacks a column the merge needs.
    qsizetype wrongRecord = 0;
    std::optional<QString> wrongRecordKey;
};

// Adds to the dictionary every record of the update file whose link it lacks, with
// "astro" in Names. The update file is read whole and checked before the dictionary
// is touched; the records are then added in one transaction, so the dictionary
// receives all of them or, on any failure, none and stays exactly as it was.
MergeResult mergeUpdateFile(const QString& updatePath, const QString& dictionaryPath);

} // namespace lexivane
