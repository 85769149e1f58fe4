// The English list. With language "en" the control texts are translated
// too: "Open &Dump" reads "Open".
#include "lang/LangTable.h"

namespace quillmere {

namespace {

// Each entry is one "key=value" line with a single equals sign, and no key occurs twice. Keys are
// matched as written, ampersand and colon included: "Latitude" and "Latitude:" are separate
// entries, as are "Edit POI" and "Edit POIs". The key "Löschen" serves Qt's text fields:
// ControlTranslator turns the source "Delete" of QLineEdit into it and gets "Delete" back. Commas
// matter, because the compiler joins neighbouring literals: the help text relies on this to stay
// one entry from "rsReadmeText=" to its last paragraph, while a comma lost between two other
// entries would silently merge them.
constexpr std::u16string_view kEnglish[] = {
    u"Open &Dump=Open",
    u"&Copy to POI=Copy",
    u"Compare=Compare",
    u"Appearance=Date",
    u"Name=Name",
    u"Sort by:=Sort by:",
    u"Open &POI File=Open",
    u"Delete POIs=Delete",
    u"Clear POIs=Clear",
    u"rsCreatePOI=There are no POIs currently loaded. Do you want to create an empty file?",
    u"rsCopyPOIs=Do you want to copy the checkmarked Favorites to the POIs?",
    u"rsClearPOIs=Do you want to clear all POIs?",
    u"rsDeletePOIs=Do you want to delete all checkmarked POIs?",
    u"rsDamaged=The file is damaged and some bytes were skipped.",
    u"rsNoPOISave=There are no POIs to save.",
    u"rsOpenPOI=Do you want to open another POI file?",
    u"Name:=Name:",
    u"Longitude:=Longitude:",
    u"Latitude=Latitude:",
    u"ID:=ID:",
    u"&OK=&OK",
    u"&Cancel=&Cancel",
    u"rsEditPOICaption=Edit",
    // One line of mark-up; split here one paragraph per source line.
    u"rsReadmeText="
    u"<P><B>Quick Help</B></P>"
    u"<P> </P>"
    u"<P>Quillmere turns the favorites of your TomTom MyDrive account into POI files. First download your "
    u"MyDrive data: in the settings of MyDrive choose \"Download MyDrive-data\"; on TomTom's online route "
    u"planner https://plan.tomtom.com/ you find it at the bottom of the menu. Quillmere reads this file, "
    u"and then all or some of its entries can be copied to .ov2 files.</P>"
    u"<P> </P>"
    u"<P><B>Button-Explanations</B></P>"
    u"<P> </P>"
    u"<P><B>• Open</B> Opens a downloaded MyDrive data file or a POI file.</P>"
    u"<P><B>• Sort Date</B> Sorts the list in the order of the file.</P>"
    u"<P><B>• Sort Name</B> Sorts the list by name.</P>"
    u"<P><B>• Check All</B> Checkmarks every entry of the list.</P>"
    u"<P><B>• Check None</B> Removes the checkmark from every entry of the list.</P>"
    u"<P><B>• Compare</B> Compares both lists and leaves only those entries checkmarked that the POI list "
    u"lacks.</P>"
    u"<P><B>• Copy</B> Copies the checkmarked entries to the POI list; when no POI file is open, an empty "
    u"list can be created.</P>"
    u"<P><B>• Open</B> Opens a POI file.</P>"
    u"<P><B>• Delete</B> Removes the checkmarked POIs.</P>"
    u"<P><B>• Save</B> Saves the POI list, also under another name.</P>"
    u"<P><B>• Clear</B> Clears the POI list; afterwards no POI file is open..</P>"
    u"<P><B>• Edit</B> With one checkmarked POI all its details can be edited; with several checkmarked "
    u"POIs their names are changed.</P>"
    u"<P> </P>"
    u"<P><B>Keys using the input list</B></P>"
    u"<P> </P>"
    u"<P><B>• F5</B> Copy</P>"
    u"<P><B>• o</B> Open</P>"
    u"<P><B>• c</B> Copy</P>"
    u"<P> </P>"
    u"<P><B>Keys using the POI list</B></P>"
    u"<P> </P>"
    u"<P><B>• o</B> Open</P>"
    u"<P><B>• s</B> Save</P>"
    u"<P><P><B>• Del</B> Delete</P>",
    u"mAbout=Help",
    u"mHelp=Help",
    u"mInfo=Info",
    u"Enter the translation Text in the following field. Use a * as placeholder for the old name."
    u"=Enter the translation Text in the following field. Use a * as placeholder for the old name.",
    u"rsChangeNameCaption=Batch Name Change",
    u"Save POIs=Save",
    u"Edit POIs=Edit",
    u"Latitude:=Latitude:",
    u"rsUnknownExt=The given file extionsion is unknwon. The POIs were therefore not saved.",
    u"rsUnknwonExtLoad=The given file extionsion is unknwon. The POIs were therefore not loaded.",
    u"rsNewVersionAvailable=A new version is available at the project homepage.",
    u"rsAlreadyNewest=You have already the newest version installed.",
    u"Eintrag hinzufügen=Add Item",
    u"Untergeordneten Eintrag hinzufügen=Add Subitem",
    u"Löschen=Delete",
    u"mCheck=Check for New version",
    // Keys outside the translator's template.
    u"Save POI File=Save POI File",
    u"Edit POI=Edit POIs",
    u"rsNameChangeCaption=Batch Name Change",
    u"About=About",
    u"Help=Help",
    u"Check for New Version=Check for New version",
    u"Check All=All",
    u"Check None=None",
};

} // namespace

// Hands out the raw lines in the order of the table, with keys and values still joined; splitting
// them at the equals sign is left to the caller. A value may keep its ampersand, as in "&OK=&OK",
// or drop it, as in "&Copy to POI=Copy", where the control then has no shortcut letter.
std::span<const std::u16string_view> englishLines()
{
    // The array converts to a span that takes its length from it, so added lines are included by
    // themselves. Nothing is copied, and the views stay valid for the whole run because the array
    // is static.
    return kEnglish;
}

} // namespace quillmere
