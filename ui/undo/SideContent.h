#pragma once

#include "core/PoiSide.h"

namespace quillmere {

// The whole content of a side (records, rows, layers, whether there is a list and
// whether it is "loaded"), moved out of the side, not copied. An undo step
// of an open or a clear keeps the list it replaced in one: that list is gone
// from the window otherwise.
class SideContent {
public:
    // Moves the side's content in here and this content into the side.
    // Costs no copy of records or rows.
    void swapWith(PoiSide &side);

private:
    LoadResult content_; // `usable` is the "loaded" flag
    bool present_ = false;
};

} // namespace quillmere
