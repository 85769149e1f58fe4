/*
 * Swaps the whole content of one side. Each function opens a RowUpdate first, so observers hear of
 * the reset before anything changes and of its end after records, rows, layers and flags agree.
 */
#include "core/PoiSide.h"

namespace quillmere {

void PoiSide::replace(LoadResult &&result)
{
    RowUpdate update(rows_);
    records_ = std::move(result.records);
    rows_.takeRows(std::move(result.rows));
    layers_ = std::move(result.layers);
    present_ = true;
    loaded_ = result.usable;
}

void PoiSide::createEmpty()
{
    RowUpdate update(rows_);
    rows_.clear();
    records_ = PoiList();
    layers_.clear();
    // Present but without records: list() returns a pointer here, where drop() makes it return
    // nullptr.
    present_ = true;
    loaded_ = true;
}

void PoiSide::drop()
{
    RowUpdate update(rows_);
    rows_.clear();
    records_ = PoiList();
    layers_.clear();
    present_ = false;
    loaded_ = false;
}

} // namespace quillmere
