/*
 * Searches the text table: first a list by its language code, then a value by its key within that
 * list's lines. Both searches are linear and return the first match. Results are views or pointers
 * into the caller's data, so they are valid only as long as that data.
 */
#include "lang/LangLookup.h"

#include <QString>

namespace quillmere {

namespace {

QStringView view(std::u16string_view s)
{
    return QStringView(s.data(), qsizetype(s.size()));
}

} // namespace

std::optional<std::u16string_view> langLineKey(std::u16string_view line)
{
    // Later "=" signs stay in the value. A line that starts with "=" has an empty key, which is
    // not the same as having none.
    const auto eq = line.find(u'=');
    if (eq == std::u16string_view::npos)
        return std::nullopt;
    return line.substr(0, eq);
}

std::optional<QStringView> findLangValue(std::span<const std::u16string_view> lines, QStringView key)
{
    for (const std::u16string_view line : lines) {
        const auto lineKey = langLineKey(line);
        // The +1 skips the "=": for "ID:=ID:" the key has 3 characters and the value starts at
        // index 4. If nothing follows the sign, substr() starts exactly at the end, which is
        // allowed and gives an empty value.
        if (lineKey && view(*lineKey) == key)
            return view(line.substr(lineKey->size() + 1));
    }
    return std::nullopt;
}

const LangList *findLangList(std::span<const LangList> lists, QStringView code)
{
    for (const LangList &list : lists) {
        // Only letter case is ignored: "DE" finds "de", but "de-AT" finds nothing.
        if (view(list.code).compare(code, Qt::CaseInsensitive) == 0)
            return &list;
    }
    return nullptr;
}

} // namespace quillmere
