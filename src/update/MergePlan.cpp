#include "MergePlan.h"

#include <algorithm>

namespace lexivane {

bool isUpdateFile(const UpdateRecords& update)
{
    if (!update.hasKey || !update.hasLink || !update.hasNames)
        return false;
    return std::all_of(update.rows.begin(), update.rows.end(), [](const DictionaryEntry& e) {
        return e.Names && *e.Names == kUpdateMarker;
    });
}

MergePlan planMerge(const std::vector<DictionaryEntry>& update, LinkSet& known)
{
    MergePlan plan;
    for (qsizetype row = 0; row < qsizetype(update.size()); ++row) {
        const std::optional<QString>& link = update[size_t(row)].Link;
        if (link && !known.insert(QByteArrayView(link->toUtf8()))) {
            ++plan.skipped;
            continue;
        }
        plan.newRows.push_back(row);
    }
    return plan;
}

DictionaryEntry newDictionaryRecord(const DictionaryEntry& updateRecord)
{
    return {updateRecord.Key, updateRecord.Link, kUpdateMarker};
}

} // namespace lexivane
