#pragma once

#include "lang/LangList.h"

#include <QStringView>

#include <optional>
#include <span>
#include <string_view>

namespace quillmere {

// The key of a table line: the text before its first "=". A line without "="
// has no key and matches nothing.
std::optional<std::u16string_view> langLineKey(std::u16string_view line);

// The value of the first line of `lines` whose key equals `key` exactly
// (letter case significant); nothing when no line has that key. An empty
// value is a found value, not a missing one.
std::optional<QStringView> findLangValue(std::span<const std::u16string_view> lines, QStringView key);

// The list for `code` among `lists`, letter case ignored; null when none.
const LangList *findLangList(std::span<const LangList> lists, QStringView code);

} // namespace quillmere
