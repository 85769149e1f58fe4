#pragma once

#include <QByteArray>
#include <QtGlobal>

// One point of interest as every reader, writer and command sees it.
// `name` and `id` hold bytes of the ANSI code page (see AnsiCodec.h); an
// empty `id` means the POI has no ID. Coordinates are in 0.00001 degree, the
// unit of the OV2 format, east and north positive.
//
// The record's row (`lv`) is not stored: a record and its row are bound by
// the record's index in its PoiList, which is the row's Tag (RowList).
struct TPOIData {
    QByteArray name;
    QByteArray id;
    qint32 lon = 0; // `long` is a C++ keyword
    qint32 lat = 0;

    friend bool operator==(const TPOIData &, const TPOIData &) = default;
};
