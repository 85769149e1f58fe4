#pragma once

#include "core/LoadResult.h"
#include "core/PoiBounds.h"
#include "core/PoiList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <cstddef>

namespace quillmere {

// Reads the waypoints (direct `wpt` children of the root) of a GPX file: one
// checked row and record per waypoint, in file order. `cmt` becomes the ID
// only in documents written by this program. `lat` and `lon` are decimal
// degrees ("," as the decimal mark too, white space around them allowed);
// a waypoint whose `lat` or `lon` is missing, empty, no number or beyond
// ±90 or ±180 degrees is skipped and counted. The file is parsed in chunks
// as it is read, with no document tree. Throws QuillmereError when the file
// cannot be read or is not well-formed XML (naming the line and column); a
// document that declares an entity is refused, and no external entity is
// ever loaded. `fileName` only names the file in error messages.
LoadResult readGpx(QIODevice &in, const QString &fileName);
// The same on the file's bytes (any encoding the reader accepts).
LoadResult readGpx(QByteArray data, const QString &fileNameForErrors);
// readGpx with the size of the pieces handed to the parser chosen, and by
// one parser whatever the file's size, so that tests and fuzzing can prove
// that where the pieces end changes nothing. (A split read is tried through
// XmlSplitForTests, see core/formats/XmlSplit.h.)
LoadResult readGpxInChunks(QIODevice &in, const QString &fileName, qsizetype chunkBytes);

// Writes the list as a GPX 1.0 document; `time` is the moment written into
// <time> (see writeTime()). Replaces the file atomically; throws
// QuillmereError on failure.
void SaveGPX(const QString &fileName, const PoiList &list, const PoiBounds &bounds, const QDateTime &time);
// The document's bytes; <name> is the last component of `fileName`.
QByteArray formatGpx(const QString &fileName, const PoiList &list, const PoiBounds &bounds, const QDateTime &time);

// A coordinate as the GPX writer prints it (at most 6 significant digits).
QByteArray formatGpxCoordinate(qint32 units);
// The <time> text: 2024-05-01T12:34:56.789Z, or only the date at midnight.
QByteArray formatGpxTime(const QDateTime &time);
// The time to write: SOURCE_DATE_EPOCH (seconds since 1970, UTC) when it is
// set to a valid number, else the current time in UTC.
QDateTime writeTime();

// SOURCE_DATE_EPOCH as reproducible builds define it: unset or empty means
// "now"; otherwise it must be a plain decimal number of seconds since 1970
// (UTC) whose year has four digits. `problem` says what is wrong with it.
struct PinnedTime {
    bool set = false;
    QDateTime time;
    QString problem;
};
PinnedTime sourceDateEpoch();

} // namespace quillmere
