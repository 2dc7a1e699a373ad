/*
 * Maps each list row to a record of a dictionary snapshot. When a shared row list is present the
 * mapping goes through it, and when rows_ is null row n is record n. Every setter goes through
 * show(), which resets the model so views re-read everything. Display text is the snapshot's key,
 * and tooltips come from the optional RowNote.
 */
#include "KeywordListModel.h"

namespace lexivane {

void KeywordListModel::show(std::shared_ptr<const DictionarySnapshot> snapshot,
                            std::shared_ptr<const KeyRows> rows, qsizetype count)
{
    beginResetModel();
    snapshot_ = std::move(snapshot);
    rows_ = std::move(rows);
    count_ = count;
    endResetModel();
}

void KeywordListModel::setRows(const DictionaryView& view, const std::vector<qsizetype>& rows)
{
    // Copies the row numbers into a new KeyRows on every call. The shared overload below avoids
    // this copy.
    auto narrow = std::make_shared<KeyRows>(rows.begin(), rows.end());
    const auto count = qsizetype(narrow->size());
    show(view.snapshot, std::move(narrow), count);
}

void KeywordListModel::setRows(const DictionaryView& view, std::shared_ptr<const KeyRows> rows)
{
    const auto count = rows ? qsizetype(rows->size()) : 0;
    // A null list becomes an empty one with count 0. A null rows_, meaning every record, comes
    // only from showAll.
    show(view.snapshot, rows ? std::move(rows) : std::make_shared<const KeyRows>(), count);
}

void KeywordListModel::showAll(const DictionaryView& view)
{
    show(view.snapshot, nullptr, view.size());
}

void KeywordListModel::clear()
{
    // With no snapshot and count 0, record() returns -1 for every row, so keyword and note never
    // touch the null snapshot.
    show(nullptr, std::make_shared<const KeyRows>(), 0);
}

qsizetype KeywordListModel::record(qsizetype row) const
{
    // With count 3, rows -1 and 3 give -1, and row 2 gives (*rows_)[2], or 2 itself while every
    // record is shown.
    if (row < 0 || row >= count_)
        return -1;
    return rows_ ? qsizetype((*rows_)[size_t(row)]) : row;
}

QString KeywordListModel::keyword(qsizetype row) const
{
    const qsizetype at = record(row);
    return at < 0 ? QString() : snapshot_->key(at);
}

QString KeywordListModel::note(qsizetype row) const
{
    const qsizetype at = record(row);
    return at < 0 || !note_ ? QString() : note_(*snapshot_, at);
}

int KeywordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(count_);
}

QVariant KeywordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return {};
    if (role == Qt::DisplayRole)
        return keyword(index.row());
    if (role == Qt::ToolTipRole) {
        // As rich text, which a tooltip wraps; the page's words stay text.
        const QString text = note(index.row());
        // Escaping the note before wrapping it in <p> keeps its own characters as plain text.
        return text.isEmpty() ? QVariant()
                              : QVariant(QString(u"<p>" + text.toHtmlEscaped() + u"</p>"));
    }
    return {};
}

QVariant KeywordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return QStringLiteral("Keywords");
    return {};
}

} // namespace lexivane
