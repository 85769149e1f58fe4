#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace quillmere {

// The two lists of the window: the favourites of a backup on the left, the
// POI file being edited on the right. The one name for a side everywhere:
// formats say on which they may be read, the window has a panel for each,
// the recent files and the map keep one of their things per side.
enum class ListSide { Favourites = 0, Pois = 1 };

// A side as an index into a pair (left = 0, right = 1).
constexpr int sideIndex(ListSide side) { return side == ListSide::Favourites ? 0 : 1; }

// The side across from `side`.
constexpr ListSide otherSide(ListSide side)
{
    return side == ListSide::Favourites ? ListSide::Pois : ListSide::Favourites;
}

// Both sides, left first: for what each side does alike.
constexpr std::array<ListSide, 2> kListSides{ListSide::Favourites, ListSide::Pois};

// One thing per side, taken by the side's name rather than chosen with a
// condition.
template <typename T>
class PerSide {
public:
    constexpr PerSide() = default;
    constexpr PerSide(T favourites, T pois) : items_{std::move(favourites), std::move(pois)} {}
    constexpr T &operator[](ListSide side) { return items_[std::size_t(sideIndex(side))]; }
    constexpr const T &operator[](ListSide side) const { return items_[std::size_t(sideIndex(side))]; }

private:
    std::array<T, 2> items_{};
};

} // namespace quillmere
