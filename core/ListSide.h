#pragma once

namespace quillmere {

// The two lists of the window: the favourites of a backup on the left, the
// POI file being edited on the right. The one name for a side everywhere:
// formats say on which they may be read, the window has a panel for each,
// the recent files and the map keep one of their things per side.
enum class ListSide { Favourites = 0, Pois = 1 };

// A side as an index into a pair (left = 0, right = 1).
constexpr int sideIndex(ListSide side) { return side == ListSide::Favourites ? 0 : 1; }

} // namespace quillmere
