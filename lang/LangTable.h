#pragma once

#include "lang/LangList.h"

#include <span>
#include <string_view>

namespace quillmere {

// The built-in text table. Each language's lines sit in a file of their own
// (LangGerman.cpp, LangEnglish.cpp, LangFrench.cpp) so that a translator
// reads one language top to bottom, one entry per line.

std::span<const std::u16string_view> germanLines();
std::span<const std::u16string_view> englishLines();
std::span<const std::u16string_view> frenchLines();

// The keys offered for translation, in the order of the translator's
// template (LangSourceList.cpp).
std::span<const std::u16string_view> sourceKeys();

// The three lists in the order "de", "en", "fr".
std::span<const LangList> builtInLangLists();

} // namespace quillmere
