#pragma once

#include "PoiBounds.h"
#include "TPOIList.h"
#include "TRowList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What a reader noticed that is not an error.
struct TLoadReport {
    // The OV2 reader skipped bytes: it met a byte that starts no known record,
    // a deleted record whose length cannot be right, or a POI record cut off
    // before its name. Set at most once per file; the caller warns once.
    bool damaged = false;
};

// Reads a TomTom OV2 file: begins a batch update of `view` (left open for the
// caller), removes its rows and the records of `list`, then appends one row
// and record per POI record. Deleted and skipper records are skipped; damage
// is searched past and reported in `report`. Returns true; a file that cannot
// be opened throws QuillmereError (after the view was cleared).
bool LoadOV2(TRowList &view, TPOIList &list, const QString &fileName, TLoadReport *report = nullptr);
// The parsing part, on bytes in memory (also used by the fuzz target):
// appends to `view` and `list` and leaves batch updates to the caller.
void ParseOV2(TRowList &view, TPOIList &list, QByteArrayView data, TLoadReport *report = nullptr);

// Writes the list as OV2: one skipper record over `bounds`, then one record
// per POI in list order (extended when it has an ID and !noExtEntries).
// Replaces the file atomically; throws QuillmereError on failure.
void SaveOV2(const QString &fileName, const TPOIList &list, const TPOIBounds &bounds, bool noExtEntries);
QByteArray FormatOV2(const TPOIList &list, const TPOIBounds &bounds, bool noExtEntries);
