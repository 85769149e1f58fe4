/*
 * Gives Qt views the rows of a check-list, turning a row position into a record tag and reading
 * the texts through it. The model registers as the observer of the rows, so their changes arrive
 * as calls that it passes on as a model reset or a check mark signal. It unregisters in its
 * destructor, so the rows must still exist then.
 */
#include "TRowModel.h"

TRowModel::TRowModel(TRowList *rows, const TPOIList *list, QObject *parent)
    : QAbstractListModel(parent), rows_(rows), list_(list)
{
    rows_->setObserver(this);
}

TRowModel::~TRowModel() { rows_->setObserver(nullptr); }

// Emits nothing itself; the views learn of other records through a reset of the rows.
void TRowModel::setList(const TPOIList *list) { list_ = list; }

int TRowModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(rows_->count());
}

// Gives -1 for a missing list, an invalid index, a row past the end or a tag past the records. If
// the list has 3 records and a row still carries tag 5, the row reads as blank instead of reaching
// outside the list.
qsizetype TRowModel::validTag(const QModelIndex &index) const
{
    if (!list_ || !index.isValid() || index.row() >= rows_->count())
        return -1;
    const qsizetype tag = rows_->tag(index.row());
    return tag < list_->count() ? tag : -1;
}

QVariant TRowModel::data(const QModelIndex &index, int role) const
{
    const qsizetype tag = validTag(index);
    if (tag < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return rows_->textOfRecord(tag, *list_);
    case DetailRole:
    case Qt::AccessibleDescriptionRole:
        return rows_->detailOfRecord(tag, *list_);
    case Qt::CheckStateRole:
        return rows_->isRecordChecked(tag) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

// Takes check marks and refuses other roles. Any value but Checked clears the mark, and the signal
// covers just this row.
bool TRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || validTag(index) < 0)
        return false;
    rows_->setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TRowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> TRowModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(DetailRole, "detail");
    return names;
}

// Opens a reset that rowsReset() must close; the rows have to change between the two calls.
void TRowModel::rowsAboutToReset() { beginResetModel(); }

void TRowModel::rowsReset() { endResetModel(); }

// One signal spans all rows and names just the check mark role, so views need not fetch texts
// again. Empty rows have no range to report.
void TRowModel::rowDataChanged()
{
    if (rows_->count() > 0)
        emit dataChanged(index(0), index(int(rows_->count()) - 1), {Qt::CheckStateRole});
}
