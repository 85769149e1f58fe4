#include "PoiSide.h"

namespace quillmere {

void PoiSide::replace(LoadResult &&result)
{
    TRowUpdate update(rows_);
    records_ = std::move(result.records);
    rows_.takeRows(std::move(result.rows));
    present_ = true;
    loaded_ = result.usable;
}

void PoiSide::createEmpty()
{
    TRowUpdate update(rows_);
    rows_.clear();
    records_ = TPOIList();
    present_ = true;
    loaded_ = true;
}

void PoiSide::drop()
{
    TRowUpdate update(rows_);
    rows_.clear();
    records_ = TPOIList();
    present_ = false;
    loaded_ = false;
}

} // namespace quillmere
