#pragma once

#include <span>
#include <string_view>

namespace quillmere {

// One language list of the text table: its code (lower case) and its lines
// "key=value" in table order. The key is the text before the first "=", the
// value everything after it; a key never holds "=", neither holds a line
// break. The lines live in static storage.
struct LangList {
    std::u16string_view code;
    std::span<const std::u16string_view> lines;
};

} // namespace quillmere
