/*
 * Shows the names the checked records would get from a template, without changing the records. The
 * constructor collects the tags of the checked rows once, so later check marks do not alter the
 * lines; data() works out a name when a view asks for it, and setTemplate() tells the views to ask
 * again.
 */
#include "TRenamePreviewModel.h"

#include "ListCommands.h"

TRenamePreviewModel::TRenamePreviewModel(const TRowList &rows, const TPOIList &list, QObject *parent)
    : QAbstractListModel(parent), rows_(rows), list_(list)
{
    // The lines follow the row order of this moment, but tags are stored, so sorting the rows
    // later does not mix up the records.
    checkedTags_.reserve(std::size_t(rows.checkedCount()));
    for (qsizetype pos = 0; pos < rows.count(); ++pos)
        if (rows.checked(pos))
            checkedTags_.push_back(qint32(rows.tag(pos)));
}

int TRenamePreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(checkedTags_.size());
}

QVariant TRenamePreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= checkedTags_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    return ApplyNameTemplate(templ_, rows_.textOfRecord(checkedTags_[std::size_t(index.row())], list_));
}

Qt::ItemFlags TRenamePreviewModel::flags(const QModelIndex &index) const
{
    // Lines to read, not to pick.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void TRenamePreviewModel::setTemplate(const QString &templ)
{
    if (templ == templ_)
        return;
    templ_ = templ;
    // With no lines the last index would be row -1, so there is no range to report.
    if (!checkedTags_.empty())
        emit dataChanged(index(0), index(int(checkedTags_.size()) - 1), {Qt::DisplayRole});
}
