#pragma once

#include <QtGlobal>

// Web-Mercator (EPSG:3857) as the map and the tile servers use it, on the
// unit square: x = 0 at 180° W, 1 at 180° E; y = 0 at the northern limit
// (85.0511287798°), 1 at the southern one. Tile (x, y) of zoom z covers
// [x, x + 1) / 2^z by [y, y + 1) / 2^z.
namespace quillmere::mercator {

// The latitude where the square ends: atan(sinh(pi)), in degrees.
inline constexpr double kMaxLatitude = 85.05112877980659;

// Latitudes beyond ±kMaxLatitude are clamped to it; longitudes are taken
// as they are (180° E gives 1.0).
double xFromLongitude(double lonDeg);
double yFromLatitude(double latDeg);
double longitudeFromX(double x);
double latitudeFromY(double y);

// The same from the record unit, 0.00001 degree.
inline double xFromUnits(qint32 lon) { return xFromLongitude(lon / 100000.0); }
inline double yFromUnits(qint32 lat) { return yFromLatitude(lat / 100000.0); }

// The tile of zoom `zoom` that holds a point; a longitude of 180° E lies
// in the last column, and any longitude is wrapped into -180..180 first.
int tileX(double lonDeg, int zoom);
int tileY(double latDeg, int zoom);
// The north-west corner of tile (x, y).
double tileLongitude(int x, int zoom);
double tileLatitude(int y, int zoom);
// A column number wrapped into 0 .. 2^zoom - 1 (tiles repeat east and
// west of the antimeridian).
int wrapTileX(int x, int zoom);

// Metres on the ground per unit of the square at a latitude (the
// square's width is the equator's length; Mercator stretches by 1/cos).
double metresPerUnit(double latDeg);

} // namespace quillmere::mercator
