#include "lang/LangTable.h"

namespace quillmere {

std::span<const LangList> builtInLangLists()
{
    // Built on first use: the line arrays are defined in other translation
    // units, so a namespace-scope initialiser could run before they exist.
    static const LangList lists[] = {
        {u"de", germanLines()},
        {u"en", englishLines()},
        {u"fr", frenchLines()},
    };
    return lists;
}

} // namespace quillmere
