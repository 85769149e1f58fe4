#include "LangTable.h"

std::span<const TLangList> BuiltInLangLists()
{
    // Built on first use: the line arrays are defined in other translation
    // units, so a namespace-scope initialiser could run before they exist.
    static const TLangList lists[] = {
        {u"de", GermanLines()},
        {u"en", EnglishLines()},
        {u"fr", FrenchLines()},
    };
    return lists;
}
