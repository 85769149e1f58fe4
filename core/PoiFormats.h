#pragma once

#include <QString>

// File kinds chosen by a file name's extension: the text from the last "."
// of the last path component on, letter case ignored.
enum class TFileKind { Ov2, Dump, Gpx, Unknown };

QString FileExtension(const QString &fileName);
// What the left side (open dump) reads: .ov2, .txt/.gz/.json, .gpx.
TFileKind DumpSideKind(const QString &fileName);
// What the right side (open POI file) reads: .ov2, .gpx.
TFileKind PoiSideKind(const QString &fileName);
// What the save command writes: .ov2, .gpx.
TFileKind SaveKind(const QString &fileName);
