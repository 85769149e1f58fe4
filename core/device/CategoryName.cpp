#include "core/device/CategoryName.h"

#include "core/formats/PoiFormats.h"
#include "core/io/AtomicFile.h"
#include "core/Messages.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace quillmere {

namespace {

constexpr QStringView kForbidden = u"<>:\"/\\|?*";

bool allowedCharacter(QChar c) { return c.unicode() >= 32 && c.unicode() < 127 && !kForbidden.contains(c); }

// Spelt-out forms where dropping the accent would change the word.
QString spelledOut(QChar c)
{
    switch (c.unicode()) {
    case 0x00E4: return u"ae"_qs;
    case 0x00F6: return u"oe"_qs;
    case 0x00FC: return u"ue"_qs;
    case 0x00C4: return u"Ae"_qs;
    case 0x00D6: return u"Oe"_qs;
    case 0x00DC: return u"Ue"_qs;
    case 0x00DF: return u"ss"_qs;
    case 0x1E9E: return u"SS"_qs;
    case 0x00E6: return u"ae"_qs;
    case 0x00C6: return u"AE"_qs;
    case 0x0153: return u"oe"_qs;
    case 0x0152: return u"OE"_qs;
    case 0x00F8: return u"o"_qs;
    case 0x00D8: return u"O"_qs;
    case 0x0142: return u"l"_qs;
    case 0x0141: return u"L"_qs;
    case 0x0111: return u"d"_qs;
    case 0x0110: return u"D"_qs;
    default: return {};
    }
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, also with an extension ("nul.txt")
// and in any letter case: Windows opens the device instead of the file, so
// a file of that name on the card can neither be opened nor removed there.
bool isWindowsDeviceName(const QString &name)
{
    static const QRegularExpression device(u"^(?i:con|prn|aux|nul|com[1-9]|lpt[1-9]) *(\\..*)?$"_qs);
    return device.match(name).hasMatch();
}

} // namespace

QString categoryNameProblem(const QString &name)
{
    if (name.isEmpty())
        return Quillmere::tr("The category name is empty.");
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.'; }))
        return Quillmere::tr("\"%1\" cannot be a category name.").arg(name);
    for (const QChar c : name)
        if (!allowedCharacter(c))
            return Quillmere::tr("The category name \"%1\" may hold only ASCII letters, digits, blanks and punctuation "
                      "other than <>:\"/\\|?*.")
                .arg(name);
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return Quillmere::tr("The category name \"%1\" must not end in a dot or a blank.").arg(name);
    if (name.size() > kMaxCategoryName)
        return Quillmere::tr("The category name \"%1\" is too long: a device takes at most %2 characters.")
            .arg(name)
            .arg(kMaxCategoryName);
    if (isWindowsDeviceName(name))
        return Quillmere::tr("\"%1\" cannot be a category name: Windows keeps it for a device.").arg(name);
    return {};
}

QString asciiCategoryName(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (allowedCharacter(c)) {
            out += c;
            continue;
        }
        if (const QString spelled = spelledOut(c); !spelled.isEmpty()) {
            out += spelled;
            continue;
        }
        if (c.isSpace()) {
            out += u' ';
            continue;
        }
        // The base letter of an accented one: the first part of its
        // canonical decomposition, where that is ASCII.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        if (!decomposed.isEmpty() && allowedCharacter(decomposed.front()))
            out += decomposed.front();
    }
    out = out.simplified();
    while (!out.isEmpty() && (out.endsWith(u'.') || out.endsWith(u' ')))
        out.chop(1);
    return out;
}

QString categoryNameForFile(const QString &fileName)
{
    // "x.json.gz" is a JSON file packed; "x.tar.gz" keeps its ".tar".
    QString base = QFileInfo(fileName).fileName();
    if (const QString packed = packedExtensions(base); !packed.isEmpty())
        base.chop(packed.size());
    else if (const qsizetype dot = base.lastIndexOf(u'.'); dot > 0)
        base.truncate(dot);
    // A hidden file's dot is no part of its name.
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    QString name = asciiCategoryName(base);
    if (name.size() > kMaxCategoryName)
        name = asciiCategoryName(name.left(kMaxCategoryName));
    return name.isEmpty() || isWindowsDeviceName(name) ? u"Favourites"_qs : name;
}

} // namespace quillmere
