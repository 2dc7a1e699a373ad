#include "KeywordListModel.h"

namespace lexivane {

void KeywordListModel::setRows(const DictionaryView& view, std::vector<qsizetype> rows)
{
    beginResetModel();
    snapshot_ = view.snapshot;
    rows_ = std::move(rows);
    endResetModel();
}

void KeywordListModel::clear()
{
    beginResetModel();
    snapshot_.reset();
    rows_.clear();
    endResetModel();
}

qsizetype KeywordListModel::record(qsizetype row) const
{
    return row < 0 || row >= count() ? -1 : rows_[size_t(row)];
}

QString KeywordListModel::keyword(qsizetype row) const
{
    if (row < 0 || row >= count())
        return {};
    return snapshot_->key(rows_[size_t(row)]);
}

int KeywordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant KeywordListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0)
        return {};
    return keyword(index.row());
}

QVariant KeywordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return QStringLiteral("Keywords");
    return {};
}

} // namespace lexivane
