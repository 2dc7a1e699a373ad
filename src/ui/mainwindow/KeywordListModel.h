#pragma once

#include "core/lookup/KeyQuery.h"
#include "core/lookup/LookupDictionary.h"

#include <QAbstractListModel>
#include <functional>

namespace lexivane {

// The keyword list's items: positions into a dictionary snapshot, so that listing
// a million keywords costs four bytes each and no widget item at all, and the
// whole dictionary costs nothing beyond the snapshot.
class KeywordListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // A word about a listed record (the first sentence of its saved entry), shown
    // as its row's tooltip; empty for none. Asked for one row at a time, as rows
    // are pointed at or selected, so it must be quick.
    using RowNote = std::function<QString(const DictionarySnapshot& dictionary, qsizetype record)>;
    void setRowNote(RowNote note) { note_ = std::move(note); }
    QString note(qsizetype row) const;

    void setRows(const DictionaryView& view, const std::vector<qsizetype>& rows);
    // Shared, not copied: the filter as you type keeps the same rows to narrow.
    void setRows(const DictionaryView& view, std::shared_ptr<const KeyRows> rows);
    void showAll(const DictionaryView& view);
    void clear();

    qsizetype count() const { return count_; }
    QString keyword(qsizetype row) const;
    // The record a row lists, or -1.
    qsizetype record(qsizetype row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void show(std::shared_ptr<const DictionarySnapshot> snapshot,
              std::shared_ptr<const KeyRows> rows, qsizetype count);

    std::shared_ptr<const DictionarySnapshot> snapshot_;
    // Null while the list shows every record.
    std::shared_ptr<const KeyRows> rows_;
    qsizetype count_ = 0;
    RowNote note_;
};

} // namespace lexivane
