#pragma once

#include "PoiBounds.h"
#include "TPOIList.h"
#include "TRowList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstddef>

// Reads the waypoints (direct `wpt` children of the root) of a GPX file into
// `view` and `list`: begins a batch update of `view` (left open for the
// caller), removes its rows and the records of `list`, parses the whole file
// and only then appends the rows. `cmt` becomes the ID only in documents
// written by this program. Returns true; throws QuillmereError when the file
// cannot be read or is not well-formed XML. DTD and external entities are
// never expanded.
bool LoadGPX(TRowList &view, TPOIList &list, const QString &fileName);
// The parsing part, on the file's bytes (any encoding the reader accepts):
// appends to `view` and `list` and leaves batch updates to the caller.
// `fileNameForErrors` only names the file in error messages.
void ParseGPX(TRowList &view, TPOIList &list, QByteArrayView data, const QString &fileNameForErrors);
// ParseGPX with the size of the runs of waypoints parsed at once chosen, so
// tests can force tiny batches. Returns false when the text was read as one
// document instead (always so for malformed XML, which then throws).
bool ParseGPXInBatches(TRowList &view, TPOIList &list, QByteArrayView data, const QString &fileNameForErrors,
                       std::size_t batchBytes);

// Writes the list as a GPX 1.0 document; `time` is the moment written into
// <time> (see WriteTime()). Replaces the file atomically; throws
// QuillmereError on failure.
void SaveGPX(const QString &fileName, const TPOIList &list, const TPOIBounds &bounds, const QDateTime &time);
// The document's bytes; <name> is the last component of `fileName`.
QByteArray FormatGPX(const QString &fileName, const TPOIList &list, const TPOIBounds &bounds, const QDateTime &time);

// A coordinate as the GPX writer prints it (at most 6 significant digits).
QByteArray FormatGpxCoordinate(qint32 units);
// The <time> text: 2024-05-01T12:34:56.789Z, or only the date at midnight.
QByteArray FormatGpxTime(const QDateTime &time);
// The time to write: SOURCE_DATE_EPOCH (seconds since 1970, UTC) when it is
// set to a valid number, else the current time in UTC.
QDateTime WriteTime();
