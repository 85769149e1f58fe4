#pragma once

#include <QIcon>

namespace quillmere {

// The window's 15 icons (Material Icons, filled style, Apache-2.0; the SVGs
// and their licence are in resources/icons), rendered once at 18 x 18 and,
// for double-density screens, at 36 x 36. Indexes are those the buttons
// and menu entries name.
class ButtonList {
public:
    enum Index {
        CheckNone = 0,
        CheckAll = 1,
        Compare = 2,
        Clear = 3,
        Delete = 4,
        Copy = 5,
        Save = 6,
        Send = 7,
        Open = 8,
        Edit = 9,
        Appearance = 10,
        SortByName = 11,
        Help = 12,
        Info = 13,
        NewVersion = 14,
        Count = 15
    };

    static QIcon icon(int index);
    static constexpr int Size = 18;
};

} // namespace quillmere
