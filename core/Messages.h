#pragma once

#include <QCoreApplication>
#include <QString>

// The translation context "Quillmere" of the core's messages (and of the
// icon library's): Quillmere::tr("...") is QCoreApplication::translate(
// "Quillmere", "..."), and lupdate files it under that context, which a free
// tr() helper inside the namespace would not get.
class Quillmere {
    Q_DECLARE_TR_FUNCTIONS(Quillmere)
};

// The error messages of the core, each written once. They are English; the
// window installs the translations of lang/quillmere_<language>.ts, so it
// shows them in the user's language, while the CLI keeps them as they are.
// Every message names the file it is about.
namespace quillmere::msg {

inline QString cannotOpen(const QString &fileName, const QString &reason)
{
    return Quillmere::tr("Cannot open \"%1\": %2").arg(fileName, reason);
}

inline QString cannotRead(const QString &fileName, const QString &reason)
{
    return Quillmere::tr("Cannot read \"%1\": %2").arg(fileName, reason);
}

inline QString cannotReadOutOfMemory(const QString &fileName)
{
    return Quillmere::tr("Cannot read \"%1\": there is not enough memory.").arg(fileName);
}

inline QString cannotWrite(const QString &fileName, const QString &reason)
{
    return Quillmere::tr("Cannot write \"%1\": %2").arg(fileName, reason);
}

inline QString cannotCreate(const QString &fileName, const QString &reason)
{
    return Quillmere::tr("Cannot create \"%1\": %2").arg(fileName, reason);
}

inline QString fileReadOnly(const QString &fileName)
{
    return Quillmere::tr("Cannot write \"%1\": the file is read-only.").arg(fileName);
}

inline QString fileSystemReadOnly(const QString &fileName)
{
    return Quillmere::tr("Cannot write \"%1\": the file system is read-only.").arg(fileName);
}

// The file is in place and complete, but the folder's record of it may not
// be on the disk yet.
inline QString savedButNotDurable(const QString &fileName, const QString &reason)
{
    return Quillmere::tr("\"%1\" was saved, but it may be lost if the device is pulled out now: %2")
        .arg(fileName, reason);
}

inline QString notReadableXml(const QString &fileName, const QString &reason, qsizetype line, qsizetype column)
{
    return Quillmere::tr("\"%1\" is not a readable XML file: %2 (line %3, column %4).")
        .arg(fileName, reason)
        .arg(line)
        .arg(column);
}

inline QString notReadableCsv(const QString &fileName, const QString &reason, qsizetype line, qsizetype column)
{
    return Quillmere::tr("\"%1\" is not a readable CSV file: %2 (line %3, column %4).")
        .arg(fileName, reason)
        .arg(line)
        .arg(column);
}

inline QString notReadableGeoJson(const QString &fileName, const QString &reason)
{
    return Quillmere::tr("\"%1\" is not a readable GeoJSON file: %2.").arg(fileName, reason);
}

inline QString notReadableGeoJsonAt(const QString &fileName, const QString &reason, qsizetype line,
                                    qsizetype column)
{
    return Quillmere::tr("\"%1\" is not a readable GeoJSON file: %2 (line %3, column %4).")
        .arg(fileName, reason)
        .arg(line)
        .arg(column);
}

// A GeoJSON file whose geometries are lines and areas, without a point.
inline QString geoJsonWithoutPoints(const QString &fileName)
{
    return Quillmere::tr("\"%1\" holds no points: its features are lines or areas, and only points become POIs.")
        .arg(fileName);
}

// A CSV file of Google's saved lists (Title, Note, URL) none of whose links
// gives a position.
inline QString savedListWithoutCoordinates(const QString &fileName, qsizetype entries)
{
    return Quillmere::tr("Cannot read \"%1\": Google's saved lists hold no coordinates for these places "
              "(entries without a position: %2).")
        .arg(fileName)
        .arg(entries);
}

inline QString notReadableKmz(const QString &fileName, const QString &reason)
{
    return Quillmere::tr("\"%1\" is not a readable KMZ file: %2.").arg(fileName, reason);
}

// 1 MiB steps are named in MiB, anything else in bytes.
inline QString sizeText(qsizetype bytes)
{
    constexpr qsizetype mib = qsizetype(1) << 20;
    if (bytes >= mib && bytes % mib == 0)
        return Quillmere::tr("%1 MiB").arg(bytes / mib);
    return Quillmere::tr("%1 bytes").arg(bytes);
}

inline QString fileTooLarge(const QString &fileName, qsizetype limit)
{
    return Quillmere::tr("Cannot read \"%1\": the file is larger than %2.").arg(fileName, sizeText(limit));
}

} // namespace quillmere::msg
