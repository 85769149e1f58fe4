/*
 * Compares two version strings part by part as numbers. CompareVersions keeps a shrinking view of
 * each string, takePart cuts one part off both per round, and versionPartNumber turns each part
 * into an integer with the help of digitValue. The first unequal pair decides the result.
 */
#include "app/CompareVersions.h"

#include <limits>

using namespace quillmere;

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // The base filters the letters: 'a' gives 10, which passes for base 16 but becomes -1 for base
    // 10.
    return value < base ? value : -1;
}

// Takes the text before the first separator out of `rest`, or all of it when
// there is no separator left.
QStringView takePart(QStringView &rest, QChar separator)
{
    const qsizetype at = rest.indexOf(separator);
    if (at < 0) {
        const QStringView part = rest;
        rest = {};
        return part;
    }
    const QStringView part = rest.first(at);
    rest = rest.sliced(at + 1);
    return part;
}

} // namespace

qint32 quillmere::versionPartNumber(QStringView part)
{
    qsizetype i = 0;
    while (i < part.size() && part[i] == u' ')
        ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == u'+' || part[i] == u'-')) {
        negative = part[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < part.size() && (part[i] == u'$' || part[i] == u'x' || part[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < part.size() && part[i] == u'0' && (part[i + 1] == u'x' || part[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left after the blanks, sign and prefix, as in "", "-" or "0x".
    if (i == part.size())
        return 0;

    // The magnitude may reach 2^31 for the most negative value; a 64-bit
    // accumulator stops as soon as it leaves that range.
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < part.size(); ++i) {
        const int digit = digitValue(part[i], base);
        if (digit < 0)
            return 0;
        // Because the limit is checked after each digit, this stays below 2^31 * 16 + 16, so a
        // long part cannot overflow 64 bits.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return 0;
    }
    // "-2147483648" is kept, while "2147483648" does not fit a qint32 and reads as 0.
    if (!negative && magnitude == limit)
        return 0;
    return qint32(negative ? -magnitude : magnitude);
}

int CompareVersions(const QString &v1, const QString &v2, QChar separator)
{
    QStringView rest1 = v1;
    QStringView rest2 = v2;
    int result = 0;
    while (result == 0 && (!rest1.isEmpty() || !rest2.isEmpty())) {
        const qint32 n1 = versionPartNumber(takePart(rest1, separator));
        const qint32 n2 = versionPartNumber(takePart(rest2, separator));
        if (n1 < n2)
            result = -1;
        else if (n1 > n2)
            result = 1;
    }
    return result;
}
