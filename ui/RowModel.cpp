/*
 * Presents one side's rows to Qt views, optionally narrowed by a text filter. A view row becomes a
 * display position, the position a record tag, and the tag fetches text, detail and check mark.
 * Unfiltered, rows equal positions; filtered, shown_ holds the matching positions. The side calls
 * the model as its observer, and shown_ is rebuilt only inside a model reset.
 */
#include "ui/RowModel.h"

#include <algorithm>

namespace quillmere {

RowModel::RowModel(quillmere::PoiSide &side, QObject *parent) : QAbstractListModel(parent), side_(side)
{
    side_.addObserver(this);
}

// The side must outlive this model, since it is still called here.
RowModel::~RowModel() { side_.removeObserver(this); }

int RowModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(isFiltered() ? qsizetype(shown_.size()) : side_.rows().count());
}

QVariant RowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RowList &rows = side_.rows();
    const qsizetype tag = rows.tag(position(index.row()));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return rows.textOfRecord(tag, side_.records());
    case DetailRole:
    case Qt::AccessibleDescriptionRole:
        return rows.detailOfRecord(tag, side_.records());
    case Qt::CheckStateRole:
        return rows.isRecordChecked(tag) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool RowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount())
        return false;
    RowList &rows = side_.rows();
    const qsizetype pos = position(index.row());
    rows.setChecked(pos, value.value<Qt::CheckState>() == Qt::Checked);
    rows.notifyRowChecked(rows.tag(pos));
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags RowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> RowModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(DetailRole, "detail");
    return names;
}

void RowModel::rowsAboutToReset() { beginResetModel(); }

void RowModel::rowsReset()
{
    // Rows came, went or changed their texts: filter them anew.
    filter_.invalidate();
    // Completes the reset begun in rowsAboutToReset(); the filter must run before endResetModel(),
    // because views ask for rowCount() again then.
    applyFilter();
    endResetModel();
}

// Signals check marks without a reset, so views keep their selection and current row; an empty
// model has no last index to name.
void RowModel::rowDataChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void RowModel::setFilterText(const QString &text)
{
    if (text == filterText_)
        return;
    beginResetModel();
    filterText_ = text;
    applyFilter();
    endResetModel();
}

int RowModel::rowAt(qsizetype position) const
{
    if (!isFiltered())
        return position < side_.rows().count() ? int(position) : -1;
    // The filter keeps the display order: the positions shown ascend.
    const auto at = std::lower_bound(shown_.begin(), shown_.end(), qint32(position));
    // lower_bound finds the first shown position not below the wanted one, so equality must be
    // tested: with 2, 5, 9 shown, 5 gives row 1, while 6 lands on 9 and gives -1.
    return at != shown_.end() && *at == position ? int(at - shown_.begin()) : -1;
}

void RowModel::applyFilter()
{
    if (!isFiltered()) {
        // Swapping with an empty vector releases the memory, which clear() would keep.
        std::vector<qint32>().swap(shown_);
        return;
    }
    shown_ = filter_.match(side_.rows(), side_.records(), filterText_);
}

} // namespace quillmere
