#pragma once

#include "core/PoiList.h"

#include <QByteArray>

// Reproducible benchmark data: the same arguments always give the same bytes.
namespace bench {

// `count` POIs spread over Europe with names of 15 to 30 bytes, some beyond
// ASCII and some with characters that GPX escapes; every second one has a
// MyDrive-like ID (so OV2 holds simple and extended records).
quillmere::PoiList makePois(qsizetype count);

// A MyDrive backup with `count` entries in three of its forms (favourites,
// places, stored favourites), with the extra members real backups carry.
QByteArray makeDump(qsizetype count);

} // namespace bench
