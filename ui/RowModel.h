#pragma once

#include "core/PoiSide.h"
#include "core/RowFilter.h"

#include <QAbstractListModel>

namespace quillmere {

// The Qt face of one check-list: the rows of a side over its records. It is
// the rows' observer, so a batch update of the rows is one model reset (a
// million rows cost one reset, not a million inserts), and check marks set
// by a command are one dataChanged over all rows. The side must outlive the
// model.
//
// A filter text shows only the rows whose name or ID contains it (case and
// accents ignored); the model's rows are then the matching display
// positions, and position() maps one back. A structural change of the rows
// filters again.
class RowModel : public QAbstractListModel, public RowObserver {
    Q_OBJECT

public:
    // The second line of a row: the record's ID.
    static constexpr int DetailRole = Qt::UserRole + 1;

    explicit RowModel(quillmere::PoiSide &side, QObject *parent = nullptr);
    ~RowModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows only the rows matching `text`; an empty text shows all.
    void setFilterText(const QString &text);
    // Prepares the filter before the first keystroke.
    void prepareFilter() { filter_.prepare(side_.rows(), side_.records()); }
    const QString &filterText() const { return filterText_; }
    bool isFiltered() const { return !filterText_.isEmpty(); }
    // The display position (in the side's rows) of a model row.
    qsizetype position(int row) const { return isFiltered() ? shown_[std::size_t(row)] : row; }
    // The model row showing a display position; -1 while the filter hides it.
    int rowAt(qsizetype position) const;

    void rowsAboutToReset() override;
    void rowsReset() override;
    void rowDataChanged() override;

private:
    void applyFilter();

    quillmere::PoiSide &side_;
    QString filterText_;
    quillmere::RowFilter filter_;
    std::vector<qint32> shown_; // display positions, while filtered
};

} // namespace quillmere
