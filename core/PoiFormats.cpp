/*
 * Sorts file names into kinds by extension alone, without opening the file. The kind functions
 * share one case-blind comparison and differ in the extensions they accept; anything else is
 * Unknown.
 */
#include "PoiFormats.h"

QString FileExtension(const QString &fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and its slash at
    // 3, so there is no extension.
    if (dot < 0 || dot < slash)
        return {};
    return fileName.mid(dot);
}

namespace {
bool is(const QString &ext, const char *wanted)
{
    return ext.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}
} // namespace

TFileKind DumpSideKind(const QString &fileName)
{
    const QString ext = FileExtension(fileName);
    if (is(ext, ".ov2"))
        return TFileKind::Ov2;
    if (is(ext, ".txt") || is(ext, ".gz") || is(ext, ".json"))
        return TFileKind::Dump;
    if (is(ext, ".gpx"))
        return TFileKind::Gpx;
    return TFileKind::Unknown;
}

TFileKind PoiSideKind(const QString &fileName)
{
    const QString ext = FileExtension(fileName);
    if (is(ext, ".ov2"))
        return TFileKind::Ov2;
    if (is(ext, ".gpx"))
        return TFileKind::Gpx;
    return TFileKind::Unknown;
}

TFileKind SaveKind(const QString &fileName) { return PoiSideKind(fileName); }
