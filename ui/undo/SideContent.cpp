/*
 * Exchanges a side's content with the stored one, so repeated calls alternate between two states.
 */
#include "ui/undo/SideContent.h"

#include <utility>

namespace quillmere {

void SideContent::swapWith(PoiSide &side)
{
    RowUpdate update(side.rows());
    // A local holds the old content because content_ is still needed for replace().
    LoadResult was;
    was.records = std::move(side.records());
    was.rows.takeRows(std::move(side.rows()));
    was.layers = side.takeLayers();
    was.usable = side.isLoaded();
    const bool wasPresent = side.hasList();
    if (present_)
        side.replace(std::move(content_));
    else
        side.drop();
    content_ = std::move(was);
    present_ = wasPresent;
}

} // namespace quillmere
