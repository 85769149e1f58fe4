#pragma once

#include "core/LoadResult.h"
#include "core/PoiList.h"
#include "core/RowList.h"

#include <QByteArrayView>
#include <QStringView>

namespace quillmere {

// The one way every reader adds a POI: a checked row at the end of the view
// whose Text and Detail are the trimmed name and ID, and a record made from
// those texts converted to the ANSI code page; the row's Tag is the index
// the list returned.
void appendPoi(RowList &rows, PoiList &list, QStringView name, QStringView id, qint32 lon, qint32 lat);

// The same for names and IDs that already are ANSI bytes (OV2 files): the
// row shows the trimmed bytes decoded, the record holds them trimmed.
void appendAnsiPoi(RowList &rows, PoiList &list, QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat);

// The same for names and IDs in UTF-8 (GPX files): the common case, where
// every character exists in the code page, needs no QString.
void appendUtf8Poi(RowList &rows, PoiList &list, QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat);

// The general form: the row shows `text` and `detail` as given, the record
// is taken as it is (for dump entries whose Detail is an untrimmed key).
void appendRowAndRecord(RowList &rows, PoiList &list, const QString &text, const QString &detail, TPOIData record,
                        bool checked = true);

// Appends what a reader found in a later part of the same file: records,
// rows (check marks and own texts kept) and counts.
void appendResult(LoadResult &into, LoadResult &&later);

// Drops every ID: the records' and what their rows show (a GPX file turns
// out not to be one of ours only at its end).
void clearIds(RowList &rows, PoiList &list);

} // namespace quillmere
