#pragma once

#include "MergePlan.h"

#include <QString>
#include <chrono>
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

// An update file read whole and checked, before any dictionary is touched: its
// records, or why there is nothing to merge (NothingToUpdate or WrongFile).
struct CheckedUpdate
{
    std::optional<UpdateRecords> records;
    MergeResult refusal;
};
CheckedUpdate readUpdateFile(const QString& updatePath);

// An update of a large dictionary takes seconds; another update of the same file
// waits this long for it before it gives up.
inline constexpr std::chrono::milliseconds kWriteLockWait{10'000};

// Adds to the dictionary every checked update record whose link it lacks, with
// "astro" in Names, in one transaction: the dictionary receives all of them or, on
// any failure, none and stays exactly as it was. A dictionary another program
// holds is waited for up to lockWait.
MergeResult mergeUpdate(const UpdateRecords& update, const QString& dictionaryPath,
                        std::chrono::milliseconds lockWait = kWriteLockWait);

// Both steps: the update file is read and checked, then merged.
MergeResult mergeUpdateFile(const QString& updatePath, const QString& dictionaryPath,
                            std::chrono::milliseconds lockWait = kWriteLockWait);

} // namespace lexivane
