/*
 * Answers Qt's requests for translated text from three static tables, chosen by context and
 * English source text. The constructor fixes the language, translate() scans the tables in order
 * and takes the column for that language, and isEmpty() reports whether the language has a column
 * at all. A null QString means "no translation", on which Qt goes on to the next translator and
 * finally shows the source text.
 */
#include "lang/OwnTextTranslator.h"

#include "lang/DeviceTexts.h"
#include "lang/MapTexts.h"
#include "lang/OwnTexts.h"

#include <string_view>

namespace quillmere {

namespace {

// The text of `entry` in `language` (lower case); empty when that language
// has no column.
std::u16string_view textIn(const OwnText &entry, const QString &language)
{
    if (language == QLatin1String("de"))
        return entry.german;
    if (language == QLatin1String("fr"))
        return entry.french;
    return {};
}

} // namespace

// Lower case is stored because textIn() and isEmpty() compare exactly with "de" and "fr". A code
// with a region, such as "de_DE", matches neither. The language cannot be changed afterwards;
// another one needs another object.
OwnTextTranslator::OwnTextTranslator(const QString &language, QObject *parent)
    : QTranslator(parent), language_(language.toLower())
{
}

// The disambiguation and the number are ignored, so texts that differ only in these get the same
// translation, and no plural form is chosen.
QString OwnTextTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    // Building a string_view from a null pointer is undefined, so this test must come before the
    // two views.
    if (!context || !sourceText)
        return {};
    const std::string_view wantedContext(context);
    const std::string_view wantedSource(sourceText);
    // The general table, then the map's and the device's.
    for (const std::span<const OwnText> table : {ownTexts(), MapTexts(), DeviceTexts()})
        for (const OwnText &entry : table) {
            // Both parts must be equal, because the same English text may occur under several
            // contexts: "POI file" stands in the map's table for both MapView and MapWindow.
            if (entry.context != wantedContext || entry.english != wantedSource)
                continue;
            const std::u16string_view text = textIn(entry, language_);
            // The first matching entry decides, even if its column is empty; later tables are not
            // asked. Returning a null string here lets the source text appear instead of a blank.
            if (text.empty())
                return {};
            return QString::fromUtf16(text.data(), qsizetype(text.size()));
        }
    return {};
}

// Replaces the base version, which reports on loaded translation data; this class loads none. A
// further language needs a branch in textIn() and a condition here.
bool OwnTextTranslator::isEmpty() const
{
    return language_ != QLatin1String("de") && language_ != QLatin1String("fr");
}

} // namespace quillmere
