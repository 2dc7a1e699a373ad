#pragma once

#include "core/lookup/LookupDictionary.h"

#include <QAbstractListModel>

namespace lexivane {

// The keyword list's items: positions into a dictionary snapshot, so that listing
// a million keywords costs one integer each and no widget item at all.
class KeywordListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const DictionaryView& view, std::vector<qsizetype> rows);
    void showAll(const DictionaryView& view) { setRows(view, allRows(view)); }
    void clear();

    qsizetype count() const { return qsizetype(rows_.size()); }
    QString keyword(qsizetype row) const;
    // The record a row lists, or -1.
    qsizetype record(qsizetype row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const DictionarySnapshot> snapshot_;
    std::vector<qsizetype> rows_;
};

} // namespace lexivane
