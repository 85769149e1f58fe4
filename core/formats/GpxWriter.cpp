#include "core/formats/GpxFile.h"

#include "core/AnsiCodec.h"
#include "core/io/AtomicWrite.h"
#include "core/formats/FormatInBlocks.h"
#include "core/io/OutputBuffer.h"
#include "core/QuillmereConfig.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quillmere {

// The written text is fixed to the byte: UTF-8 with a byte order mark, CR LF
// after every line, two blanks per level, the five characters & < > ' "
// always escaped, empty elements as "<x/>". No XML library writes exactly
// that, so the document is assembled here, in one buffer.

namespace {

constexpr const char *kNamespace = "http://www.topografix.com/GPX/1/0";
constexpr const char *kCreator = "Quillmere - see https://" QUILLMERE_WEB_HOST "/software/quillmere.html";

// Escapes UTF-8 text for an element or attribute value. Characters that XML
// 1.0 forbids (controls other than tab, LF and CR, and U+FFFE/U+FFFF) are
// dropped: written as references or as they are, they would make the file
// unreadable for every XML parser, ours included, and a name can lose a
// stray control character without harm.
void putEscapedUtf8(OutputBuffer &out, QByteArrayView text)
{
    char *p = out.room(text.size() * 6);
    char *const start = p;
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        switch (c) {
        case '&': std::memcpy(p, "&amp;", 5); p += 5; continue;
        case '<': std::memcpy(p, "&lt;", 4); p += 4; continue;
        case '>': std::memcpy(p, "&gt;", 4); p += 4; continue;
        case '\'': std::memcpy(p, "&apos;", 6); p += 6; continue;
        case '"': std::memcpy(p, "&quot;", 6); p += 6; continue;
        // A raw CR would come back as LF: XML parsers normalise line ends.
        case '\r': std::memcpy(p, "&#13;", 5); p += 5; continue;
        case '\t':
        case '\n': *p++ = char(c); continue;
        default: break;
        }
        if (c < 0x20)
            continue;
        if (c == 0xEF && i + 2 < n && s[i + 1] == 0xBF && (s[i + 2] == 0xBE || s[i + 2] == 0xBF)) {
            i += 2;
            continue;
        }
        *p++ = char(c);
    }
    out.advance(p - start);
}

// The escaped UTF-8 form of every byte of the ANSI code page, so that names
// and IDs go from ANSI to the document without a QString per waypoint.
struct AnsiEntry {
    char bytes[7];
    unsigned char size;
};

const std::array<AnsiEntry, 256> &ansiTable()
{
    static const std::array<AnsiEntry, 256> table = [] {
        std::array<AnsiEntry, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            OutputBuffer one(8);
            putEscapedUtf8(one, ansi::toUnicode(QByteArrayView(&byte, 1)).toUtf8());
            const QByteArray bytes = one.take();
            std::memcpy(t[std::size_t(b)].bytes, bytes.constData(), std::size_t(bytes.size()));
            t[std::size_t(b)].size = static_cast<unsigned char>(bytes.size());
        }
        return t;
    }();
    return table;
}

void putEscapedAnsi(OutputBuffer &out, QByteArrayView text)
{
    const auto &table = ansiTable();
    char *p = out.room(text.size() * 6);
    char *const start = p;
    for (const char c : text) {
        const AnsiEntry &e = table[static_cast<unsigned char>(c)];
        std::memcpy(p, e.bytes, 6); // entries are padded; copying 6 avoids a variable-length copy
        p += e.size;
    }
    out.advance(p - start);
}

// `indent` blanks, then <tag>text</tag> or <tag/> when the escaped text is empty.
template <class PutText>
void putTextElement(OutputBuffer &out, const char *indent, const char *tag, PutText &&putText)
{
    out.put(indent);
    out.put("<");
    out.put(tag);
    const qsizetype afterTag = out.size();
    out.put(">");
    const qsizetype textStart = out.size();
    putText();
    if (out.size() == textStart) {
        out.truncate(afterTag);
        out.put("/>\r\n");
        return;
    }
    out.put("</");
    out.put(tag);
    out.put(">\r\n");
}

// The 6 significant digits of |units| / 100000 as an integer `m` of 6
// digits and the number of digits before the point, in integers; false when
// the digits dropped are exactly a half (or rounding carries into a seventh
// digit): then the floating-point path below decides, as it always did.
bool roundToSixDigits(quint64 magnitude, qint64 &m, int &digitsBeforePoint)
{
    int digits = 1;
    quint64 scale = 1; // 10^(digits - 1)
    while (magnitude >= scale * 10) {
        scale *= 10;
        ++digits;
    }
    digitsBeforePoint = digits - 5;
    if (digits <= 6) {
        for (m = qint64(magnitude); digits < 6; ++digits)
            m *= 10;
        return true;
    }
    quint64 dropped = 1;
    for (int i = 6; i < digits; ++i)
        dropped *= 10;
    const quint64 rest = magnitude % dropped;
    if (2 * rest == dropped)
        return false;
    m = qint64(magnitude / dropped + (2 * rest > dropped ? 1 : 0));
    return m < 1000000;
}

// The coordinate algorithm: at most 6 significant digits, trailing zeros
// dropped, no leading "0" before the point, scientific form for very small
// numbers. Writes into `buf` (at least 24 bytes) and returns the length.
int formatCoordinate(char *buf, qint32 units)
{
    if (units == 0)
        return int(std::strlen(std::strcpy(buf, "0")));
    char *p = buf;
    if (units < 0)
        *p++ = '-';
    // In 64 bits, so that the most negative value has a magnitude.
    const quint64 magnitude = quint64(units < 0 ? -qint64(units) : qint64(units));
    qint64 m = 0;
    int digitsBeforePoint = 0;
    if (!roundToSixDigits(magnitude, m, digitsBeforePoint)) {
        // A dropped half, or a carry: decided as it always was, by the double
        // nearest the value scaled in steps of ten, whose last bits may lean
        // either way (an exact half goes to the even neighbour).
        double v = double(magnitude) / 100000.0;
        digitsBeforePoint = 6;
        while (v < 100000) {
            v *= 10;
            --digitsBeforePoint;
        }
        while (v >= 1000000) {
            v *= 0.1;
            ++digitsBeforePoint;
        }
        m = qint64(std::nearbyint(v)); // default rounding: a half goes to the even neighbour
        if (m == 1000000) {
            m /= 10;
            ++digitsBeforePoint;
        }
    }
    int digits = 6;
    while (m % 10 == 0 && digitsBeforePoint < digits) {
        m /= 10;
        --digits;
    }
    int exponent = 0;
    if (digitsBeforePoint < -1 || digitsBeforePoint > digits + 2) {
        exponent = digitsBeforePoint - 1;
        digitsBeforePoint = 1;
    }
    // m has 1 to 6 digits; written by hand, as snprintf would dominate the
    // cost of a million waypoints.
    char s[24] = {};
    int len = m >= 100000 ? 6 : m >= 10000 ? 5 : m >= 1000 ? 4 : m >= 100 ? 3 : m >= 10 ? 2 : 1;
    for (int i = len - 1; i >= 0; --i, m /= 10)
        s[i] = char('0' + m % 10);
    while (digitsBeforePoint > digits) {
        s[len++] = '0';
        ++digits;
    }
    if (digitsBeforePoint <= 0) {
        *p++ = '.';
        for (; digitsBeforePoint < 0; ++digitsBeforePoint)
            *p++ = '0';
        std::memcpy(p, s, std::size_t(len));
        p += len;
    } else {
        std::memcpy(p, s, std::size_t(digitsBeforePoint));
        p += digitsBeforePoint;
        if (digitsBeforePoint < len) {
            *p++ = '.';
            std::memcpy(p, s + digitsBeforePoint, std::size_t(len - digitsBeforePoint));
            p += len - digitsBeforePoint;
        }
    }
    if (exponent != 0)
        p += std::snprintf(p, 8, "E%d", exponent); // rare: only below 0.001 degree
    *p = '\0';
    return int(p - buf);
}

void putAttribute(OutputBuffer &out, const char *name, qint32 units)
{
    char value[32];
    const int n = formatCoordinate(value, units);
    out.put(" ");
    out.put(name);
    out.put("=\"");
    out.put(value, n);
    out.put("\"");
}

} // namespace

QByteArray formatGpxCoordinate(qint32 units)
{
    char buf[32];
    const int n = formatCoordinate(buf, units);
    return QByteArray(buf, n);
}

QByteArray formatGpxTime(const QDateTime &time)
{
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    char buf[64];
    int n;
    if (t == QTime(0, 0))
        n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    else
        n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year(), d.month(), d.day(),
                          t.hour(), t.minute(), t.second(), t.msec());
    return QByteArray(buf, n);
}

PinnedTime sourceDateEpoch()
{
    PinnedTime pinned;
    const QByteArray value = qgetenv("SOURCE_DATE_EPOCH");
    if (value.isEmpty())
        return pinned;
    pinned.set = true;
    // A plain decimal number of seconds: no sign, blank, fraction or exponent.
    const bool digits = value.size() <= 18 && std::all_of(value.begin(), value.end(), [](char c) {
                            return c >= '0' && c <= '9';
                        });
    // The last second that a four-digit year can show.
    constexpr qint64 kLast = 253402300799; // 9999-12-31T23:59:59Z
    const qint64 seconds = digits ? value.toLongLong() : -1;
    if (seconds < 0 || seconds > kLast) {
        // Only quillmere-cli shows this (the window ignores such a value), so
        // it is one of the CLI's English texts.
        pinned.problem = QCoreApplication::translate(
                             "quillmere-cli", "SOURCE_DATE_EPOCH is \"%1\": it must be a whole number of seconds "
                                              "since 1970-01-01 UTC, at most 253402300799 (the end of the year 9999).")
                             .arg(QString::fromLocal8Bit(value.left(40)));
        return pinned;
    }
    pinned.time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return pinned;
}


QDateTime writeTime()
{
    // Reproducible output (golden files, packaging) pins the clock the usual
    // way; a value that cannot be a time is ignored here (quillmere-cli
    // refuses it before it starts).
    const quillmere::PinnedTime pinned = quillmere::sourceDateEpoch();
    if (pinned.set && pinned.problem.isEmpty())
        return pinned.time;
    return QDateTime::currentDateTimeUtc();
}

namespace {

// Bytes handed to the file at a time when saving.
constexpr qsizetype kChunkBytes = qsizetype(1) << 20;
// Waypoints per block: about a chunk of the file.
constexpr qsizetype kBlockRecords = 8192;

// The whole document through `flush`, a block at a time, `out` reused for
// each. False when the sink failed.
bool formatGpxInto(const QString &fileName, const PoiList &list, const PoiBounds &bounds, const QDateTime &time,
               OutputBuffer &out, const ChunkSink &flush)
{
    out.put("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
    out.put("<gpx xmlns=\"");
    putEscapedUtf8(out, kNamespace);
    out.put("\" version=\"1.0\" creator=\"");
    putEscapedUtf8(out, kCreator);
    out.put("\">\r\n");

    const QByteArray shortName = QFileInfo(fileName).fileName().toUtf8();
    putTextElement(out, "  ", "name", [&] { putEscapedUtf8(out, shortName); });
    putTextElement(out, "  ", "author", [&] { out.put("Quillmere"); });
    const QByteArray timeText = formatGpxTime(time);
    putTextElement(out, "  ", "time", [&] { out.put(timeText); });
    out.put("  <bounds");
    putAttribute(out, "minlat", bounds.minLat);
    putAttribute(out, "minlon", bounds.minLon);
    putAttribute(out, "maxlat", bounds.maxLat);
    putAttribute(out, "maxlon", bounds.maxLon);
    out.put("/>\r\n");

    const auto format = [&](qsizetype begin, qsizetype end, OutputBuffer &into) {
        for (qsizetype i = begin; i < end; ++i) {
            const PoiRef poi = list.at(i);
            into.put("  <wpt");
            putAttribute(into, "lat", poi.lat);
            putAttribute(into, "lon", poi.lon);
            into.put(">\r\n");
            putTextElement(into, "    ", "name", [&] { putEscapedAnsi(into, poi.name); });
            if (!poi.id.isEmpty())
                putTextElement(into, "    ", "cmt", [&] { putEscapedAnsi(into, poi.id); });
            into.put("  </wpt>\r\n");
        }
    };
    if (!formatInBlocks(list.count(), kBlockRecords, out, format, flush))
        return false;
    out.put("</gpx>\r\n");
    return flush(out.view());
}

} // namespace

QByteArray formatGpx(const QString &fileName, const PoiList &list, const PoiBounds &bounds, const QDateTime &time)
{
    qsizetype estimate = 1024;
    for (const PoiRef poi : list)
        estimate += 110 + poi.name.size() + poi.id.size();
    QByteArray bytes;
    bytes.reserve(estimate);
    OutputBuffer out(kChunkBytes + (qsizetype(64) << 10));
    formatGpxInto(fileName, list, bounds, time, out, [&](QByteArrayView chunk) {
        bytes.append(chunk);
        return true;
    });
    return bytes;
}

void SaveGPX(const QString &fileName, const PoiList &list, const PoiBounds &bounds, const QDateTime &time)
{
    writeFileAtomically(fileName, [&](const ChunkSink &sink) {
        OutputBuffer out(kChunkBytes + (qsizetype(64) << 10));
        return formatGpxInto(fileName, list, bounds, time, out, sink);
    });
}

} // namespace quillmere
