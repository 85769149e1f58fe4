/*
 * Keeps a spatial grid of one side's records, with a checked count and marks for each cell, and
 * follows the side through observer calls. A reset only marks the data stale; the next grid() call
 * runs refresh(), which builds a new grid if the coordinates changed and then recounts. Counts and
 * marks are indexed by grid cell, so call grid() before reading them.
 */
#include "ui/map/MapLayer.h"

namespace quillmere {

MapLayer::MapLayer(PoiSide &side, QObject *parent) : QObject(parent), side_(&side)
{
    side_->addObserver(this);
}

MapLayer::~MapLayer()
{
    if (side_)
        side_->removeObserver(this);
}

void MapLayer::rowsReset()
{
    stale_ = true;
    emit pointsChanged();
}

void MapLayer::rowDataChanged()
{
    // While stale, the next refresh() recounts anyway.
    if (!stale_)
        recount();
    emit checksChanged();
}

void MapLayer::rowChecked(qsizetype tag)
{
    if (stale_ || !side_ || tag < 0 || tag >= grid_.count()) {
        emit checksChanged();
        return;
    }
    // The check mark is already set: recount the one cell.
    const qsizetype cell = grid_.cellOf(tag);
    // Counting afresh instead of adding or subtracting one keeps the total right when the same
    // mark is reported twice.
    quint32 n = 0;
    for (const qint32 *p = grid_.cellBegin(cell), *e = grid_.cellEnd(cell); p != e; ++p)
        n += side_->rows().isRecordChecked(*p);
    checkedPerCell_[std::size_t(cell)] = n;
    markCell(cell);
    emit checksChanged();
}

void MapLayer::rowsGone()
{
    // Cleared so that the destructor does not call a side that is gone; with stale_ false, grid()
    // returns the emptied grid without a refresh.
    side_ = nullptr;
    stale_ = false;
    grid_ = PointGrid();
    checkedPerCell_.clear();
    cellMarks_.clear();
    emit pointsChanged();
}

namespace {
// FNV-1a over the coordinates, in record order: a few milliseconds for a
// million records, against half a second for a new grid.
quint64 placesHash(const PoiList &records)
{
    quint64 h = 14695981039346656037ULL ^ quint64(records.count());
    for (const PoiRef r : records)
        for (const qint32 v : {r.lon, r.lat}) {
            h ^= quint32(v);
            h *= 1099511628211ULL;
        }
    return h;
}
} // namespace

void MapLayer::refresh() const
{
    stale_ = false;
    const PoiList empty;
    const PoiList &records = side_ && side_->hasList() ? side_->records() : empty;
    const quint64 hash = placesHash(records);
    if (gridsMade_ == 0 || hash != placesHash_ || records.count() != grid_.count()) {
        grid_ = PointGrid(records);
        placesHash_ = hash;
        ++gridsMade_;
    }
    recount();
}

void MapLayer::recount() const
{
    checkedPerCell_.assign(std::size_t(grid_.cellCount()), 0);
    cellMarks_.assign(std::size_t(grid_.cellCount()), 0);
    if (!side_)
        return;
    const RowList &rows = side_->rows();
    for (qsizetype i = 0; i < grid_.count(); ++i)
        if (rows.isRecordChecked(i))
            ++checkedPerCell_[std::size_t(grid_.cellOf(i))];
    for (qsizetype cell = 0; cell < grid_.cellCount(); ++cell)
        markCell(cell);
}

void MapLayer::markCell(qsizetype cell) const
{
    const qsizetype checked = checkedPerCell_[std::size_t(cell)];
    // In a cell of five points, two checked give 3, five checked give 2 and none checked gives 1.
    cellMarks_[std::size_t(cell)] = quint8((checked > 0 ? 2 : 0) | (checked < grid_.cellPoints(cell) ? 1 : 0));
}

} // namespace quillmere
