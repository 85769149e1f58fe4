#pragma once

#include <QString>

namespace quillmere {

// A category on the device is a file NAME.ov2 (and its icon NAME.bmp) in the
// map folder. Device memory cards are FAT: names in plain ASCII, without
// <>:"/\|?* or control characters, not ending in a dot or a blank.

// What is wrong with `name` as a category name, ready to show; empty when
// it is allowed. "." and ".." and anything with a slash are refused, so no
// name ever leads out of the map folder.
QString categoryNameProblem(const QString &name);

// `text` made into an allowed name: letters with accents lose them ("Café"
// becomes "Cafe"), German umlauts and ß are spelt out ("ä" "ae", "ß" "ss"),
// other characters outside ASCII and the forbidden ones are dropped, blanks
// are kept single and trailing dots and blanks removed. Empty when nothing
// is left.
QString asciiCategoryName(const QString &text);

// The category name for a file: its complete base name made ASCII-safe
// ("Cafés.csv" -> "Cafes"), or "Favourites" when nothing is left of it.
QString categoryNameForFile(const QString &fileName);

} // namespace quillmere
