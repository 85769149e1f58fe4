#pragma once

#include "PoiBounds.h"
#include "TPOIList.h"
#include "TRowList.h"

#include <QByteArrayView>
#include <QString>

class QIODevice;

// What a reader noticed that is not an error.
struct TLoadReport {
    // The OV2 reader met bytes that start no known record and skipped them.
    bool damaged = false;
};

// Reads a TomTom OV2 file: begins a batch update of `view` (left open for the
// caller), clears it and appends one row and record per POI record. Deleted
// and skipper records are skipped; damage is searched past and reported in
// `report`. Returns true; a file that cannot be opened throws QuillmereError.
bool LoadOV2(TRowList &view, TPOIList &list, const QString &fileName, TLoadReport *report = nullptr);
// The parsing part, on bytes in memory (also used by the fuzz target).
void ParseOV2(TRowList &view, TPOIList &list, QByteArrayView data, TLoadReport *report = nullptr);

// Writes the list as OV2: one skipper record over `bounds`, then one record
// per POI in list order (extended when it has an ID and !noExtEntries).
// Replaces the file atomically; throws QuillmereError on failure.
void SaveOV2(const QString &fileName, const TPOIList &list, const TPOIBounds &bounds, bool noExtEntries);
QByteArray FormatOV2(const TPOIList &list, const TPOIBounds &bounds, bool noExtEntries);
