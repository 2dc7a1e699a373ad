#pragma once

#include "Database.h"
#include "DictionaryEntry.h"

#include <vector>

namespace lexivane {

inline constexpr char16_t kSelectAll[] = u"Select * from occult";

// The whole result of a query, held in memory, with a current record. Of the
// table's columns it keeps Key, Link and Names (matched by name, ignoring case);
// other columns are neither read nor written.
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

    // A new record that Update writes to the file and appends here.
    void AddNew();
    void setField(QStringView name, std::optional<QString> value);
    Status Update();

private:
    Recordset(Database& db, std::vector<DictionaryEntry> rows, bool hasKey, bool hasLink,
              bool hasNames);
    std::optional<QString>* slot(DictionaryEntry& entry, QStringView name) const;

    Database* db_;
    std::vector<DictionaryEntry> rows_;
    qsizetype position_ = 0;
    bool hasKey_, hasLink_, hasNames_;
    std::optional<DictionaryEntry> pending_;
    std::optional<Statement> insert_;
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
