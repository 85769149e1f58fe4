#include "lang/LangTable.h"

namespace quillmere {

namespace {

// The keys a translator is offered, in the template's order. A few of them
// ("Latitude", "Eintrag hinzufügen", "Untergeordneten Eintrag hinzufügen")
// match no text of our windows; they stay in the template all the same, so
// every translation keeps the same set of lines.
constexpr std::u16string_view kSourceKeys[] = {
    u"Open &Dump",
    u"&Copy to POI",
    u"Compare",
    u"Appearance",
    u"Name",
    u"Sort by:",
    u"Open &POI File",
    u"Delete POIs",
    u"Clear POIs",
    u"rsCreatePOI",
    u"rsCopyPOIs",
    u"rsClearPOIs",
    u"rsDeletePOIs",
    u"rsDamaged",
    u"rsNoPOISave",
    u"rsOpenPOI",
    u"Name:",
    u"Longitude:",
    u"Latitude",
    u"ID:",
    u"&OK",
    u"&Cancel",
    u"rsEditPOICaption",
    u"rsReadmeText",
    u"mAbout",
    u"mHelp",
    u"mInfo",
    u"Enter the translation Text in the following field. Use a * as placeholder for the old name.",
    u"rsChangeNameCaption",
    u"Save POIs",
    u"Edit POIs",
    u"Latitude:",
    u"rsUnknownExt",
    u"rsUnknwonExtLoad",
    u"rsNewVersionAvailable",
    u"rsAlreadyNewest",
    u"Eintrag hinzufügen",
    u"Untergeordneten Eintrag hinzufügen",
    u"Löschen",
    u"mCheck",
};

} // namespace

std::span<const std::u16string_view> sourceKeys()
{
    return kSourceKeys;
}

} // namespace quillmere
