#pragma once

#include "core/io/AtomicFile.h"

#include <QString>

namespace quillmere {

// A category on the device is a file NAME.ov2 (and its icon NAME.bmp) in the
// map folder. Device memory cards are FAT: names in plain ASCII, without
// <>:"/\|?* or control characters, not ending in a dot or a blank.

// The longest category name: FAT's long names hold 255 characters, and the
// temporary file that NAME.ov2 is written through is longer still.
constexpr int kMaxCategoryName = 255 - 4 - kTemporaryNameExtra;

// What is wrong with `name` as a category name, ready to show; empty when
// it is allowed. Names of dots only and anything with a slash are refused,
// so no name ever leads out of the map folder; so are names too long for the
// card and the names Windows keeps for devices (CON, NUL, COM1 ...).
QString categoryNameProblem(const QString &name);

// `text` made into an allowed name: letters with accents lose them ("Café"
// becomes "Cafe"), German umlauts and ß are spelt out ("ä" "ae", "ß" "ss"),
// other characters outside ASCII and the forbidden ones are dropped, blanks
// are kept single and trailing dots and blanks removed. Empty when nothing
// is left.
QString asciiCategoryName(const QString &text);

// The category name for a file: its name without the extension (both of a
// packed "x.json.gz") and without a hidden file's leading dot, made
// ASCII-safe ("Cafés.csv" -> "Cafes") and short enough, or "Favourites" when
// nothing allowed is left of it.
QString categoryNameForFile(const QString &fileName);

} // namespace quillmere
