/*
 * Maps model rows to the names that the checked rows would get. The constructor copies the checked
 * tags once, data() fetches a record's text by tag and applies the current template on each
 * request, and setTemplate() just announces that the lines changed, so views ask again.
 */
#include "ui/RenamePreviewModel.h"

#include "core/ListCommands.h"

namespace quillmere {

RenamePreviewModel::RenamePreviewModel(const RowList &rows, const PoiList &list, QObject *parent)
    : QAbstractListModel(parent), rows_(rows), list_(list)
{
    // Reserving by the count spares the vector repeated growth.
    checkedTags_.reserve(std::size_t(rows.checkedCount()));
    for (qsizetype pos = 0; pos < rows.count(); ++pos)
        if (rows.checked(pos))
            checkedTags_.push_back(qint32(rows.tag(pos)));
}

int RenamePreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(checkedTags_.size());
}

QVariant RenamePreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= checkedTags_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    return applyNameTemplate(templ_, rows_.textOfRecord(checkedTags_[std::size_t(index.row())], list_));
}

Qt::ItemFlags RenamePreviewModel::flags(const QModelIndex &index) const
{
    // Lines to read, not to pick.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void RenamePreviewModel::setTemplate(const QString &templ)
{
    if (templ == templ_)
        return;
    templ_ = templ;
    // Without checked rows the last index would be row -1, which is no valid range to signal.
    if (!checkedTags_.empty())
        emit dataChanged(index(0), index(int(checkedTags_.size()) - 1), {Qt::DisplayRole});
}

} // namespace quillmere
