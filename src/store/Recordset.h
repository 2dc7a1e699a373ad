#pragma once

#include "Database.h"
#include "DictionaryEntry.h"

#include <vector>

namespace lexivane {

inline constexpr char16_t kSelectAll[] = u"Select * from occult";

// The whole result of a query, held in memory, with a current record. Of the
// table's columns it keeps Key, Link and Names (matched by name, ignoring case);
// other columns are not read. Records are written by RecordInserter.
class Recordset
{
public:
    static Outcome<Recordset> open(Database& db, QStringView query = kSelectAll);

    qsizetype recordCount() const { return qsizetype(rows_.size()); }
    void moveFirst() { position_ = 0; }
    void moveNext() { ++position_; }
    bool atEnd() const { return position_ >= recordCount(); }

    bool hasField(QStringView name) const;
    std::optional<QString> field(QStringView name) const;
    const DictionaryEntry& entry() const { return rows_[size_t(position_)]; }
    const std::vector<DictionaryEntry>& entries() const { return rows_; }

private:
    Recordset(std::vector<DictionaryEntry> rows, bool hasKey, bool hasLink, bool hasNames);

    std::vector<DictionaryEntry> rows_;
    qsizetype position_ = 0;
    bool hasKey_, hasLink_, hasNames_;
};

// The full walk: every record once, in record order, the count fixed before the
// first step.
template <typename Visit> void forEachRecord(Recordset& records, Visit&& visit)
{
    if (records.recordCount() == 0)
        return;
    records.moveFirst();
    const qsizetype count = records.recordCount();
    for (qsizetype i = 0; i < count; ++i) {
        visit(records.entry());
        records.moveNext();
    }
}

} // namespace lexivane
