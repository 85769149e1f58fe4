#include "LangLookup.h"

#include <QString>

namespace {

QStringView view(std::u16string_view s)
{
    return QStringView(s.data(), qsizetype(s.size()));
}

} // namespace

std::optional<std::u16string_view> LangLineKey(std::u16string_view line)
{
    const auto eq = line.find(u'=');
    if (eq == std::u16string_view::npos)
        return std::nullopt;
    return line.substr(0, eq);
}

std::optional<QStringView> FindLangValue(std::span<const std::u16string_view> lines, QStringView key)
{
    for (const std::u16string_view line : lines) {
        const auto lineKey = LangLineKey(line);
        if (lineKey && view(*lineKey) == key)
            return view(line.substr(lineKey->size() + 1));
    }
    return std::nullopt;
}

const TLangList *FindLangList(std::span<const TLangList> lists, QStringView code)
{
    for (const TLangList &list : lists) {
        if (view(list.code).compare(code, Qt::CaseInsensitive) == 0)
            return &list;
    }
    return nullptr;
}
