#pragma once

#include "Ov2File.h"
#include "PoiBounds.h"
#include "TPOIList.h"
#include "TRowList.h"

#include <QDateTime>
#include <QString>

// Reads the waypoints (direct `wpt` children of the root) of a GPX file into
// `view` and `list` (batch update left open). `cmt` becomes the ID only in
// documents written by this program. Throws QuillmereError when the file
// cannot be read or is not well-formed XML. DTD and external entities are
// never expanded.
bool LoadGPX(TRowList &view, TPOIList &list, const QString &fileName);
void ParseGPX(TRowList &view, TPOIList &list, QByteArrayView data, const QString &fileNameForErrors);

// Writes the list as a GPX 1.0 document; `time` is the moment written into
// <time> (see WriteTime()). Replaces the file atomically; throws
// QuillmereError on failure.
void SaveGPX(const QString &fileName, const TPOIList &list, const TPOIBounds &bounds, const QDateTime &time);
QByteArray FormatGPX(const QString &fileName, const TPOIList &list, const TPOIBounds &bounds, const QDateTime &time);

// A coordinate as the GPX writer prints it (at most 6 significant digits).
QByteArray FormatGpxCoordinate(qint32 units);
// The <time> text: 2024-05-01T12:34:56.789Z, or only the date at midnight.
QByteArray FormatGpxTime(const QDateTime &utc);
// The time to write: SOURCE_DATE_EPOCH (seconds, UTC) when set, else now.
QDateTime WriteTime();
