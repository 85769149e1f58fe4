#include "core/formats/CsvFile.h"

#include "core/io/CappedRead.h"
#include "core/AnsiCodec.h"
#include "core/formats/LayerGroups.h"
#include "core/formats/MapsLink.h"
#include "core/Utf8PoiText.h"
#include "core/CoordinateText.h"
#include "core/Messages.h"
#include "core/PoiAppend.h"
#include "core/PoiText.h"
#include "core/QuillmereError.h"
#include "core/WorkProgress.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

namespace {


// One field of a record: a view into the file, or, for a quoted field with
// doubled quotes, into the record's scratch text.
struct Field {
    bool inScratch = false;
    std::size_t offset = 0; // in the file or in the scratch text
    std::size_t size = 0;
};

// The fields of the records of a CSV text, one record at a time. Line
// numbers count CR LF, LF and CR alike, inside quoted fields too.
class CsvScanner {
public:
    CsvScanner(std::string_view text, char delimiter, const QString &fileName, bool utf8)
        : text_(text), delimiter_(delimiter), fileName_(fileName), utf8_(utf8)
    {
    }

    // The next record's fields; false at the end of the text.
    bool next(std::vector<Field> &fields)
    {
        fields.clear();
        scratch_.clear();
        if (pos_ >= text_.size())
            return false;
        recordLine_ = line_;
        for (;;) {
            fields.push_back(field());
            if (pos_ >= text_.size())
                return true;
            const char c = text_[pos_++];
            if (c == delimiter_)
                continue;
            endLine(c);
            return true;
        }
    }

    std::string_view text(const Field &f) const
    {
        return f.inScratch ? std::string_view(scratch_).substr(f.offset, f.size) : text_.substr(f.offset, f.size);
    }

    qsizetype recordLine() const { return recordLine_; }
    // How far the scan has come, in bytes of the text.
    std::size_t position() const { return pos_; }

    [[noreturn]] void fail(const QString &reason, std::size_t at, qsizetype line, std::size_t lineStart) const
    {
        // Columns count characters: UTF-8 continuation bytes do not count.
        qsizetype column = 1;
        for (std::size_t i = lineStart; i < at && i < text_.size(); ++i)
            if (!utf8_ || (static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80)
                ++column;
        throw QuillmereError(msg::notReadableCsv(fileName_, reason, line, column));
    }

private:
    bool isBlank(char c) const { return (c == ' ' || c == '\t') && c != delimiter_; }

    // After a CR or LF at pos_ - 1: one line further (CR LF is one break).
    void endLine(char c)
    {
        if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
        ++line_;
        lineStart_ = pos_;
    }

    Field field()
    {
        std::size_t p = pos_;
        while (p < text_.size() && isBlank(text_[p]))
            ++p;
        if (p < text_.size() && text_[p] == '"')
            return quoted(p);
        // Unquoted: up to the delimiter or the line end; a quote inside is
        // taken as it is.
        const std::size_t start = pos_;
        p = pos_;
        const char d = delimiter_;
        while (p < text_.size()) {
            const char c = text_[p];
            if (c == d || c == '\n' || c == '\r')
                break;
            ++p;
        }
        pos_ = p;
        return {false, start, p - start};
    }

    Field quoted(std::size_t quote)
    {
        const qsizetype openLine = line_;
        const std::size_t openLineStart = lineStart_;
        std::size_t p = quote + 1;
        std::size_t runStart = p;
        Field f{false, p, 0};
        // Appends the text since runStart to the scratch, where the field
        // moves as soon as a doubled quote means it is not one run of the file.
        const auto toScratch = [&](std::size_t end) {
            if (!f.inScratch) {
                f.inScratch = true;
                f.offset = scratch_.size();
            }
            scratch_.append(text_.substr(runStart, end - runStart));
        };
        for (;;) {
            if (p >= text_.size())
                fail(Quillmere::tr("a quoted field is not closed"), quote, openLine, openLineStart);
            const char c = text_[p];
            if (c == '"') {
                if (p + 1 < text_.size() && text_[p + 1] == '"') {
                    toScratch(p + 1); // keeps one quote
                    p += 2;
                    runStart = p;
                    continue;
                }
                break;
            }
            ++p;
            if (c == '\r' || c == '\n') {
                pos_ = p;
                endLine(c);
                p = pos_;
            }
        }
        if (f.inScratch) {
            toScratch(p);
            f.size = scratch_.size() - f.offset;
        } else {
            f.size = p - f.offset;
        }
        ++p; // the closing quote
        while (p < text_.size() && isBlank(text_[p]))
            ++p;
        if (p < text_.size() && text_[p] != delimiter_ && text_[p] != '\r' && text_[p] != '\n')
            fail(Quillmere::tr("text follows a closing quote"), p, line_, lineStart_);
        pos_ = p;
        return f;
    }

    std::string_view text_;
    char delimiter_;
    const QString &fileName_;
    bool utf8_;
    std::size_t pos_ = 0;
    qsizetype line_ = 1;
    std::size_t lineStart_ = 0;
    qsizetype recordLine_ = 1;
    std::string scratch_;
};

// The preferred first when counts tie; "|" last, as few files use it and
// a name may hold one.
constexpr std::array<char, 4> kDelimiters{'\t', ';', ',', '|'};

// The delimiter of the first lines: the candidate that every sampled line
// holds equally often (outside quotes), the most often; failing that, the
// one the first line holds most often; a comma when there is none.
char detectDelimiter(std::string_view text)
{
    constexpr int kSampleLines = 20;
    constexpr std::size_t kSampleBytes = 64 << 10;
    using Counts = std::array<int, kDelimiters.size()>;
    std::vector<Counts> lines;
    Counts counts{};
    bool inQuotes = false, anything = false;
    const auto endLine = [&] {
        if (anything)
            lines.push_back(counts);
        counts = {};
        anything = false;
    };
    for (std::size_t i = 0; i < text.size() && i < kSampleBytes && int(lines.size()) < kSampleLines; ++i) {
        const char c = text[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            anything = true;
        } else if (!inQuotes && (c == '\n' || c == '\r')) {
            endLine();
        } else if (!inQuotes) {
            for (std::size_t k = 0; k < kDelimiters.size(); ++k)
                if (c == kDelimiters[k])
                    ++counts[k];
            anything = anything || static_cast<unsigned char>(c) > ' ';
        }
    }
    endLine();
    if (lines.empty())
        return ',';
    int best = -1, bestCount = 0;
    for (std::size_t k = 0; k < kDelimiters.size(); ++k) {
        const int n = lines.front()[k];
        bool same = n > 0;
        for (const auto &line : lines)
            same = same && line[k] == n;
        if (same && n > bestCount) {
            best = int(k);
            bestCount = n;
        }
    }
    if (best >= 0)
        return kDelimiters[std::size_t(best)];
    for (std::size_t k = 0; k < kDelimiters.size(); ++k) {
        if (lines.front()[k] > bestCount) {
            best = int(k);
            bestCount = lines.front()[k];
        }
    }
    return best >= 0 ? kDelimiters[std::size_t(best)] : ',';
}

enum class Column { Other, Name, Lat, Lon, Id, Url };

// A header's column names, letter case and blanks around them ignored.
Column columnNamed(std::string_view text)
{
    const QByteArray name =
        trimmedUtf8Blanks(QByteArrayView(text.data(), qsizetype(text.size()))).toByteArray().toLower();
    if (name == "name" || name == "title" || name == "business name" || name == "label")
        return Column::Name;
    if (name == "lat" || name == "latitude" || name == "y")
        return Column::Lat;
    if (name == "lon" || name == "lng" || name == "long" || name == "longitude" || name == "x")
        return Column::Lon;
    if (name == "id" || name == "key" || name == "identifier" || name == "cmt" || name == "comment")
        return Column::Id;
    if (name == "url")
        return Column::Url;
    return Column::Other;
}

// Where each value stands in a record; -1 when it has no column.
struct Layout {
    int name = 2, lat = 1, lon = 0, id = -1, url = -1; // TomTom's order without a header
    int layer = -1; // the column that names each row's layer
    // No coordinate columns but a link to each place (Google's saved lists).
    bool positionFromUrl = false;
};

bool isBlankRecord(const CsvScanner &scanner, const std::vector<Field> &fields)
{
    for (const Field &f : fields)
        if (!poi::trimmed(QByteArrayView(scanner.text(f).data(), qsizetype(f.size))).isEmpty())
            return false;
    return true;
}

// The header's layout; throws when it names neither coordinates nor links.
Layout headerLayout(const CsvScanner &scanner, const std::vector<Field> &fields, const QString &fileName)
{
    Layout layout{-1, -1, -1, -1, -1};
    int layerRank = kLayerAliases;
    for (int i = 0; i < int(fields.size()); ++i) {
        const std::string_view text = scanner.text(fields[std::size_t(i)]);
        if (const int rank = layerAliasRank(trimmedUtf8Blanks(QByteArrayView(text.data(), qsizetype(text.size()))));
            rank >= 0 && rank < layerRank) {
            layout.layer = i;
            layerRank = rank;
        }
        int *slot = nullptr;
        switch (columnNamed(text)) {
        case Column::Name: slot = &layout.name; break;
        case Column::Lat: slot = &layout.lat; break;
        case Column::Lon: slot = &layout.lon; break;
        case Column::Id: slot = &layout.id; break;
        case Column::Url: slot = &layout.url; break;
        case Column::Other: break;
        }
        if (slot && *slot < 0) // the first column of a kind counts
            *slot = i;
    }
    if (layout.lat < 0 || layout.lon < 0) {
        if (layout.url < 0)
            throw QuillmereError(
                msg::notReadableCsv(fileName, Quillmere::tr("the header names no latitude and longitude columns"),
                                    scanner.recordLine(), 1));
        layout.positionFromUrl = true;
    }
    return layout;
}

// A field's encoding in a file that is not valid UTF-8 as a whole: a field
// that is valid UTF-8 is UTF-8, any other is in the ANSI code page, so that
// one stray byte of the code page garbles no other field. A record with no
// UTF-8 field reads as in a file of the code page.
enum class FieldText { Ascii, Utf8, Ansi };

FieldText fieldText(QByteArrayView bytes)
{
    if (ansi::isAscii(bytes))
        return FieldText::Ascii;
    return simdjson::validate_utf8(bytes.data(), std::size_t(bytes.size())) ? FieldText::Utf8 : FieldText::Ansi;
}

// The code page's bytes without the blanks around them: bytes up to 0x20
// and the no-break space (0xA0), the code page's one Unicode blank, as
// trimmedUtf8Blanks trims them from UTF-8.
QByteArrayView trimmedAnsiBlanks(QByteArrayView bytes)
{
    const auto blank = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0xA0;
    };
    while (!bytes.isEmpty() && blank(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && blank(bytes.back()))
        bytes.chop(1);
    return bytes;
}

// Adds a POI whose name and ID may each be UTF-8 or in the code page.
void appendMixedPoi(LoadResult &result, QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat)
{
    const FieldText nameText = fieldText(name), idText = fieldText(id);
    if (nameText != FieldText::Utf8 && idText != FieldText::Utf8) {
        appendAnsiPoi(result.rows, result.records, trimmedAnsiBlanks(name), trimmedAnsiBlanks(id), lon, lat);
        return;
    }
    std::string nameUtf8, idUtf8;
    if (nameText == FieldText::Ansi) {
        appendAnsiAsUtf8(nameUtf8, name.data(), name.size());
        name = QByteArrayView(nameUtf8.data(), qsizetype(nameUtf8.size()));
    }
    if (idText == FieldText::Ansi) {
        appendAnsiAsUtf8(idUtf8, id.data(), id.size());
        id = QByteArrayView(idUtf8.data(), qsizetype(idUtf8.size()));
    }
    appendUtf8Poi(result.rows, result.records, trimmedUtf8Blanks(name), trimmedUtf8Blanks(id), lon, lat);
}

// A field of a file that is not valid UTF-8 as a whole, as appendMixedPoi
// reads it, without its blanks, as UTF-8 (in `scratch` when it is
// converted): "Caf\xE9" and "Caf\xC3\xA9" are one text.
QByteArrayView mixedAsUtf8(QByteArrayView bytes, std::string &scratch)
{
    if (fieldText(bytes) != FieldText::Ansi)
        return trimmedUtf8Blanks(bytes);
    const QByteArrayView trimmed = trimmedAnsiBlanks(bytes);
    scratch.clear();
    appendAnsiAsUtf8(scratch, trimmed.data(), trimmed.size());
    return QByteArrayView(scratch.data(), qsizetype(scratch.size()));
}

// Excel's "Unicode text" and other UTF-16 files with a byte order mark, as
// UTF-8; empty for any other text.
QByteArray utf8OfUtf16(QByteArrayView data)
{
    const bool littleEndian = data.startsWith("\xFF\xFE");
    if (!littleEndian && !data.startsWith("\xFE\xFF"))
        return {};
    QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    return QString(decoder.decode(data.sliced(2))).toUtf8();
}

} // namespace

LoadResult readCsv(QByteArrayView data, const QString &fileNameForErrors)
{
    const QByteArray fromUtf16 = utf8OfUtf16(data);
    std::string_view text = fromUtf16.isEmpty() ? std::string_view(data.data(), std::size_t(data.size()))
                                                : std::string_view(fromUtf16.constData(), std::size_t(fromUtf16.size()));
    bool utf8 = true;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    else
        utf8 = simdjson::validate_utf8(text.data(), text.size());
    const char delimiter = detectDelimiter(text);
    const bool commaDecimal = delimiter != ',';

    CsvScanner scanner(text, delimiter, fileNameForErrors, utf8);
    std::vector<Field> fields;
    LoadResult result;
    Layout layout;
    LayerGroups layers;
    std::string layerText; // a layer's name converted to UTF-8
    bool first = true;
    double ignored = 0;
    for (qint64 records = 0; scanner.next(fields); ++records) {
        if (records % WorkProgress::RecordsPerReport == 0)
            WorkProgress::report(qint64(scanner.position()), qint64(text.size()));
        if (isBlankRecord(scanner, fields))
            continue;
        if (first) {
            first = false;
            bool anyNumber = false, anyKnown = false;
            for (const Field &f : fields) {
                anyNumber = anyNumber || parseDegrees(scanner.text(f), commaDecimal, ignored);
                anyKnown = anyKnown || columnNamed(scanner.text(f)) != Column::Other;
            }
            if (!anyNumber && anyKnown) {
                layout = headerLayout(scanner, fields, fileNameForErrors);
                continue;
            }
        }
        const auto at = [&](int column) {
            return column >= 0 && column < int(fields.size()) ? scanner.text(fields[std::size_t(column)])
                                                              : std::string_view();
        };
        double lon = 0, lat = 0;
        const bool located = layout.positionFromUrl
                                 ? positionOfMapsLink(at(layout.url), lon, lat)
                                 : parseDegrees(at(layout.lon), commaDecimal, lon) &&
                                       parseDegrees(at(layout.lat), commaDecimal, lat) && usableCoordinates(lon, lat);
        if (!located) {
            ++result.skippedWithoutCoordinates;
            continue;
        }
        const std::string_view name = at(layout.name);
        const std::string_view id = at(layout.id);
        const QByteArrayView nameBytes(name.data(), qsizetype(name.size()));
        const QByteArrayView idBytes(id.data(), qsizetype(id.size()));
        if (utf8)
            appendUtf8Poi(result.rows, result.records, trimmedUtf8Blanks(nameBytes), trimmedUtf8Blanks(idBytes),
                          poi::fromDegrees(lon), poi::fromDegrees(lat));
        else
            appendMixedPoi(result, nameBytes, idBytes, poi::fromDegrees(lon), poi::fromDegrees(lat));
        if (layout.layer >= 0) {
            const std::string_view layer = at(layout.layer);
            const QByteArrayView bytes(layer.data(), qsizetype(layer.size()));
            const QByteArrayView value = utf8 ? trimmedUtf8Blanks(bytes) : mixedAsUtf8(bytes, layerText);
            layers.add(quint32(result.records.count() - 1), 1, value);
        }
    }
    result.layers = layers.take();
    WorkProgress::report(qint64(text.size()), qint64(text.size()));
    if (layout.positionFromUrl && result.records.isEmpty() && result.skippedWithoutCoordinates > 0)
        throw QuillmereError(msg::savedListWithoutCoordinates(fileNameForErrors, result.skippedWithoutCoordinates));
    return result;
}

LoadResult readCsv(QIODevice &in, const QString &fileName)
{
    // Taking the bytes in is quick beside parsing them.
    QByteArray data;
    {
        const WorkPhase reading(0, 100);
        data = readAllCapped(in, fileName, kMaxCsvSize);
    }
    const WorkPhase parsing(100, 1000);
    return readCsv(QByteArrayView(data), fileName);
}

} // namespace quillmere
