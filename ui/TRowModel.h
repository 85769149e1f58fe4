#pragma once

#include "TPOIList.h"
#include "TRowList.h"

#include <QAbstractListModel>

// The Qt face of one check-list: the rows of a TRowList over the records of
// its TPOIList. It is the rows' observer, so a batch update of the rows is
// one model reset (a million rows cost one reset, not a million inserts),
// and check marks set by a command are one dataChanged over all rows.
class TRowModel : public QAbstractListModel, public TRowObserver {
    Q_OBJECT

public:
    // The second line of a row: the record's ID.
    static constexpr int DetailRole = Qt::UserRole + 1;

    TRowModel(TRowList *rows, const TPOIList *list, QObject *parent = nullptr);
    ~TRowModel() override;

    // The side's list was replaced (or dropped: nullptr).
    void setList(const TPOIList *list);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void rowsAboutToReset() override;
    void rowsReset() override;
    void rowDataChanged() override;

private:
    // The row's tag when the row and its record exist. While a command
    // replaces a side the view may paint between the two halves of a reset;
    // it then gets nothing rather than a record of a destroyed list.
    qsizetype validTag(const QModelIndex &index) const;

    TRowList *rows_;
    const TPOIList *list_;
};
