#pragma once

#include "TLangList.h"

#include <QStringView>

#include <optional>
#include <span>
#include <string_view>

// The key of a table line: the text before its first "=". A line without "="
// has no key and matches nothing.
std::optional<std::u16string_view> LangLineKey(std::u16string_view line);

// The value of the first line of `lines` whose key equals `key` exactly
// (letter case significant); nothing when no line has that key. An empty
// value is a found value, not a missing one.
std::optional<QStringView> FindLangValue(std::span<const std::u16string_view> lines, QStringView key);

// The list for `code` among `lists`, letter case ignored; null when none.
const TLangList *FindLangList(std::span<const TLangList> lists, QStringView code);
