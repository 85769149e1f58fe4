#pragma once

#include "core/PoiSide.h"
#include "core/geo/PointGrid.h"

#include <QObject>

#include <vector>

namespace quillmere {

// The points of one side for the map: a PointGrid over the side's records
// and, per grid cell, how many of its points are checked. It observes the
// side as the list's model does: a batch update makes a new grid (unless
// the places stayed as they were, as after sorting), check
// marks recount, one check mark adjusts its cell. The side may go first
// (the window's sides outlive nothing that watches them): the layer then
// shows nothing.
class MapLayer : public QObject, public RowObserver {
    Q_OBJECT

public:
    explicit MapLayer(PoiSide &side, QObject *parent = nullptr);
    ~MapLayer() override;

    // nullptr once the side is gone.
    PoiSide *side() const { return side_; }
    // The grid is made again on first use after the side's rows were
    // reset: a hidden map costs nothing while the lists change.
    // While the rows are in a batch update, the map shows no points of
    // this side (its records may be half changed).
    const PointGrid &grid() const
    {
        if (stale_ && side_ && side_->rows().inUpdate())
            return empty_;
        if (stale_)
            refresh();
        return grid_;
    }
    // How many grids were made so far (a reset that moved rows only, such
    // as sorting, makes none).
    int gridsMade() const { return gridsMade_; }
    bool isChecked(qsizetype tag) const { return side_ && side_->rows().isRecordChecked(tag); }
    // The checked points of a cell of grid().
    qsizetype checkedIn(qsizetype cell) const { return checkedPerCell_[std::size_t(cell)]; }
    // Per cell of grid(): bit 0 set when it holds an unchecked point, bit 1
    // a checked one.
    const quint8 *cellMarks() const { return cellMarks_.data(); }

    void rowsAboutToReset() override { stale_ = true; }
    void rowsReset() override;
    void rowDataChanged() override;
    void rowChecked(qsizetype tag) override;
    void rowsGone() override;

signals:
    // Points came, went or moved (a new grid).
    void pointsChanged();
    // Only check marks changed.
    void checksChanged();

private:
    // After a reset: a new grid if the places changed, else a recount.
    void refresh() const;
    void recount() const;
    void markCell(qsizetype cell) const;

    PoiSide *side_;
    mutable bool stale_ = true;
    mutable PointGrid grid_;
    mutable quint64 placesHash_ = 0; // of the records' coordinates in the grid
    mutable int gridsMade_ = 0;
    static inline const PointGrid empty_;
    mutable std::vector<quint32> checkedPerCell_;
    mutable std::vector<quint8> cellMarks_;
};

} // namespace quillmere
