#pragma once

#include "core/RowList.h"

#include <QString>

#include <memory>
#include <vector>

namespace quillmere {

// What one side of the window shows at one end of an undo step, besides its
// records: the rows' order and check marks, the sort mode and which sort
// buttons are pressed, which list it shows (its file name is that list's,
// as the last save left it) and the "loaded" flag. Light: the order is
// kept only when it is not the order of appearance, and shared with an
// earlier view of the side that has the same order; a check mark is one bit.
struct SideView {
    std::shared_ptr<const std::vector<qint32>> order; // display position -> tag; nullptr: appearance
    std::vector<bool> checks;                          // by tag
    int sortMode = 0;
    bool byAppearancePressed = false;
    bool byNamePressed = false;
    quint64 list = 0; // the list's identity, given when a file replaced it
    bool loaded = false;

    // The order and check marks of `rows`; `earlier` (an order taken before)
    // is shared when it is the same.
    void takeRows(const RowList &rows, const std::shared_ptr<const std::vector<qint32>> &earlier);
    // Puts the order and check marks back on rows of the same records.
    void putRows(RowList &rows) const;
};

} // namespace quillmere
