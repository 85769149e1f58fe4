#pragma once

#include "PoiSide.h"

#include <QAbstractListModel>

// The Qt face of one check-list: the rows of a side over its records. It is
// the rows' observer, so a batch update of the rows is one model reset (a
// million rows cost one reset, not a million inserts), and check marks set
// by a command are one dataChanged over all rows. The side must outlive the
// model.
class TRowModel : public QAbstractListModel, public TRowObserver {
    Q_OBJECT

public:
    // The second line of a row: the record's ID.
    static constexpr int DetailRole = Qt::UserRole + 1;

    explicit TRowModel(quillmere::PoiSide &side, QObject *parent = nullptr);
    ~TRowModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void rowsAboutToReset() override;
    void rowsReset() override;
    void rowDataChanged() override;

private:
    quillmere::PoiSide &side_;
};
