#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <cmath>

// Conversions that every reader, writer and dialog shares.
namespace quillmere::poi {

// Removes leading and trailing characters with a code of 32 or below.
inline QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.sliced(b, e - b);
}

// The same on single-byte strings: bytes 0x00 to 0x20.
inline QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.sliced(b, e - b);
}

// Degrees to 0.00001 degree: x 100000.0, rounded to nearest with ties to
// even (13.000025 -> 1300002). Values beyond the 32-bit range saturate, and
// NaN gives 0, so hostile input cannot cause undefined behaviour.
inline qint32 fromDegrees(double degrees)
{
    const double v = std::nearbyint(degrees * 100000.0); // default rounding mode: ties to even
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<qint32>(v);
}

// Millionths of a degree to 0.00001 degree: integer division, truncating
// toward zero (-1234567 -> -123456).
inline qint32 fromMillionths(qint32 millionths) { return millionths / 10; }

inline double toDegrees(qint32 units) { return units / 100000.0; }

} // namespace quillmere::poi