/*
 * Generates repeatable benchmark input: makePois builds a list in memory, makeDump writes a JSON
 * text with three differently shaped sections. Both start a fresh Random from the same fixed seed,
 * so a given count yields the same data on each call. The order of the draws is therefore part of
 * the result: moving, adding or dropping one changes the values that follow.
 */
#include "bench/BenchData.h"

#include "core/AnsiCodec.h"

#include <QString>

#include <array>
#include <cstdio>

using namespace quillmere;

namespace bench {

namespace {

// A small linear congruential generator: fast and the same everywhere.
class Random {
public:
    quint32 next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the upper 31 bits, since the low bits of a generator modulo 2^64 repeat after
        // short cycles.
        return quint32(state_ >> 33);
    }
    // Both ends are included, and hi - lo + 1 must be positive and fit a qint32. For -1000000 to
    // 3000000 the remainder is 0 to 4000000, added to lo.
    qint32 between(qint32 lo, qint32 hi) { return lo + qint32(next() % quint32(hi - lo + 1)); }

private:
    quint64 state_ = 0x5eed;
};

// Changing the number of entries changes which name each draw picks.
const std::array<const char16_t *, 12> kPlaces = {
    u"Hauptstraße",      u"Café Müller",   u"Rue de la Paix", u"Bar & Grill", u"Kärntner Ring",   u"Plaça Major",
    u"Østergade",        u"Zum <Anker>",   u"Piazza Navona",  u"Tankstelle",  u"Hôtel de Ville", u"Würzburg Süd",
};

QString placeName(Random &random, qsizetype i)
{
    // The index keeps names distinct even when the same place is drawn twice.
    return QString::fromUtf16(kPlaces[random.next() % kPlaces.size()]) + u' ' + QString::number(i);
}

QByteArray guid(qsizetype i)
{
    char text[64];
    // Pads the index to twelve hexadecimal digits, so 255 ends in 0000000000ff and different
    // indexes give different ids.
    std::snprintf(text, sizeof text, "f0e1d2c3-0000-4000-8000-%012llx", static_cast<unsigned long long>(i));
    return text;
}

// Names of the generated data hold no quote, backslash or control character.
void appendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    out += text.toUtf8();
    out += '"';
}

} // namespace

PoiList makePois(qsizetype count)
{
    Random random;
    PoiList list;
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        TPOIData poi;
        poi.name = ansi::fromUnicode(placeName(random, i));
        // Only even indexes get an id, so the list mixes entries with and without one.
        if (i % 2 == 0)
            poi.id = guid(i);
        poi.lon = random.between(-1000000, 3000000);
        poi.lat = random.between(3500000, 7000000);
        list.append(std::move(poi));
    }
    return list;
}

QByteArray makeDump(qsizetype count)
{
    Random random;
    const qsizetype favourites = count * 7 / 10;
    const qsizetype places = count * 15 / 100;
    // Takes the remainder, so rounding loses no entry: a count of 10 splits into 7, 1 and 2.
    const qsizetype stored = count - favourites - places;
    QByteArray out;
    out.reserve(count * 330);
    out += "{\"version\":3,\"favorites\":{\"favorites\":[";
    // Runs on through all three loops, which keeps ids and name numbers unique across the whole
    // dump.
    qsizetype i = 0;
    for (qsizetype k = 0; k < favourites; ++k, ++i) {
        if (k > 0)
            out += ",\n";
        out += "{\"removed\":false,\"favorite\":{\"id\":\"" + guid(i) + "\",\"name\":";
        appendJsonString(out, placeName(random, i));
        out += ",\"location\":{\"latitude\":" + QByteArray::number(random.between(35000000, 70000000));
        out += ",\"longitude\":" + QByteArray::number(random.between(-10000000, 30000000));
        out += "},\"address\":{\"street\":\"Hauptstraße 1\",\"city\":\"Berlin\",\"countryCode\":\"DE\"},"
               "\"createdAt\":\"2021-03-04T05:06:07Z\",\"type\":\"FAVORITE\"}}";
    }
    out += "]},\"places\":[";
    for (qsizetype k = 0; k < places; ++k, ++i) {
        if (k > 0)
            out += ",\n";
        out += "{\"id\":\"" + guid(i) + "\",\"mapLocation\":{\"locationInfo\":{\"customName\":";
        appendJsonString(out, placeName(random, i));
        out += ",\"address\":\"Rue de la Paix 2, Paris\"},\"pointLatLon\":[";
        // Here coordinates are decimal degrees: 3500000 becomes "35.00000". QByteArray::number
        // ignores the locale, so the decimal point never turns into a comma that would break the
        // JSON.
        out += QByteArray::number(random.between(3500000, 7000000) / 100000.0, 'f', 5) + ",";
        out += QByteArray::number(random.between(-1000000, 3000000) / 100000.0, 'f', 5);
        out += "]},\"created\":1614834367000}";
    }
    out += "],\"stores\":{\"nav-favorites-root\":{";
    for (qsizetype k = 0; k < stored; ++k, ++i) {
        if (k > 0)
            out += ",\n";
        // This section is an object keyed by id rather than an array, so a repeated id would be a
        // duplicate key.
        out += "\"" + guid(i) + "\":{\"removed\":false,\"value\":{\"metadata\":{\"name\":";
        appendJsonString(out, placeName(random, i));
        out += ",\"created\":1614834367000},\"location\":{\"pointPosition\":{\"latitude\":";
        out += QByteArray::number(random.between(35000000, 70000000));
        out += ",\"longitude\":" + QByteArray::number(random.between(-10000000, 30000000)) + "}}}}";
    }
    out += "}}}\n";
    return out;
}

} // namespace bench
