/*
 * Converts between degrees, positions on the unit square and tile numbers. The tile functions
 * scale the square by 2^zoom and round down, so a zoom must lie in 0..30 for the int shift to
 * hold.
 */
#include "core/geo/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmere::mercator {

namespace {
constexpr double kEarthRadius = 6378137.0; // WGS 84, the sphere of EPSG:3857
constexpr double kPi = std::numbers::pi;

double wrapLongitude(double lonDeg)
{
    if (lonDeg >= -180.0 && lonDeg <= 180.0)
        return lonDeg;
    // fmod keeps the sign: 190 gives 10 and then -170, while -190 gives -10, 350 and then 170.
    const double w = std::fmod(lonDeg + 180.0, 360.0);
    return (w < 0 ? w + 360.0 : w) - 180.0;
}
} // namespace

double xFromLongitude(double lonDeg) { return (lonDeg + 180.0) / 360.0; }

double yFromLatitude(double latDeg)
{
    // ln(tan(pi/4 + lat/2)) = atanh(sin(lat)), with one call less.
    const double s = std::sin(std::clamp(latDeg, -kMaxLatitude, kMaxLatitude) * kPi / 180.0);
    // The latitude clamp keeps s short of ±1, where this would divide by zero or take the log of
    // 0.
    return 0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi);
}

double longitudeFromX(double x) { return x * 360.0 - 180.0; }

double latitudeFromY(double y) { return std::atan(std::sinh(kPi * (1 - 2 * y))) * 180.0 / kPi; }

int tileX(double lonDeg, int zoom)
{
    const int n = 1 << zoom;
    // 180° E gives exactly n, which the clamp brings back to n - 1.
    return std::clamp(int(std::floor(xFromLongitude(wrapLongitude(lonDeg)) * n)), 0, n - 1);
}

int tileY(double latDeg, int zoom)
{
    const int n = 1 << zoom;
    return std::clamp(int(std::floor(yFromLatitude(latDeg) * n)), 0, n - 1);
}

double tileLongitude(int x, int zoom) { return longitudeFromX(double(x) / (1 << zoom)); }

double tileLatitude(int y, int zoom) { return latitudeFromY(double(y) / (1 << zoom)); }

int wrapTileX(int x, int zoom)
{
    const int n = 1 << zoom;
    // The remainder can be negative: at zoom 3, column -1 gives -1 and becomes 7.
    const int w = x % n;
    return w < 0 ? w + n : w;
}

double metresPerUnit(double latDeg)
{
    return 2 * kPi * kEarthRadius * std::cos(std::clamp(latDeg, -kMaxLatitude, kMaxLatitude) * kPi / 180.0);
}

} // namespace quillmere::mercator
