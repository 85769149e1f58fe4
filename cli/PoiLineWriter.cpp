#include "cli/PoiLineWriter.h"

#include "core/AnsiCodec.h"
#include "core/QuillmereError.h"
#include "core/Utf8PoiText.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace quillmere {

namespace {

constexpr std::size_t kBufferSize = std::size_t(1) << 20;
// One byte of a name becomes at most 3 bytes of UTF-8 (the code page holds
// only BMP characters) or 2 bytes of an escape.
constexpr std::size_t kMaxBytesPerChar = 3;

struct EncodedByte {
    char bytes[kMaxBytesPerChar];
    unsigned char size;
};

// The output bytes of each of the 256 code-page bytes, decoded once through
// the code page and escaped.
const std::array<EncodedByte, 256> &encodedBytes()
{
    static const std::array<EncodedByte, 256> table = [] {
        std::array<EncodedByte, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString text = ansi::toUnicode(QByteArrayView(&byte, 1));
            QByteArray out;
            if (text == u"\\")
                out = "\\\\";
            else if (text == u"\t")
                out = "\\t";
            else if (text == u"\r")
                out = "\\r";
            else if (text == u"\n")
                out = "\\n";
            else
                out = text.toUtf8();
            Q_ASSERT(out.size() >= 1 && std::size_t(out.size()) <= kMaxBytesPerChar);
            std::memcpy(t[std::size_t(b)].bytes, out.constData(), std::size_t(out.size()));
            t[std::size_t(b)].size = static_cast<unsigned char>(out.size());
        }
        return t;
    }();
    return table;
}

char *appendNumber(char *dst, qint32 value)
{
    // 11 characters hold any 32-bit value with its sign.
    return std::to_chars(dst, dst + 11, value).ptr;
}

} // namespace

PoiLineWriter::PoiLineWriter(std::FILE *out) : out_(out), buffer_(kBufferSize) {}

void PoiLineWriter::ensureRoom(std::size_t bytes)
{
    if (used_ + bytes <= buffer_.size())
        return;
    flushBuffer();
    if (bytes > buffer_.size())
        buffer_.resize(bytes);
}

void PoiLineWriter::flushBuffer()
{
    if (used_ > 0 && error_ == 0 && std::fwrite(buffer_.data(), 1, used_, out_) != used_)
        error_ = errno ? errno : EIO;
    used_ = 0;
}

char *PoiLineWriter::appendText(char *dst, QByteArrayView ansi)
{
    const auto &table = encodedBytes();
    for (const char c : ansi) {
        const EncodedByte &e = table[static_cast<unsigned char>(c)];
        if (e.size == 1) {
            *dst++ = e.bytes[0];
        } else {
            std::memcpy(dst, e.bytes, e.size);
            dst += e.size;
        }
    }
    return dst;
}

// UTF-8 as it is, the four escaped characters escaped.
char *appendUtf8Text(char *dst, QByteArrayView utf8)
{
    for (const char c : utf8) {
        const char escape = c == '\\' ? '\\' : c == '\t' ? 't' : c == '\r' ? 'r' : c == '\n' ? 'n' : '\0';
        if (escape) {
            *dst++ = '\\';
            *dst++ = escape;
        } else {
            *dst++ = c;
        }
    }
    return dst;
}

void PoiLineWriter::writeLine(QByteArrayView name, QByteArrayView id, const PoiRef &poi, bool utf8)
{
    // A code-page byte becomes at most 3 bytes, a UTF-8 byte at most 2.
    ensureRoom((std::size_t(name.size()) + std::size_t(id.size())) * kMaxBytesPerChar + 2 * 11 + 4);
    char *const start = buffer_.data() + used_;
    char *dst = utf8 ? appendUtf8Text(start, name) : appendText(start, name);
    *dst++ = '\t';
    dst = utf8 ? appendUtf8Text(dst, id) : appendText(dst, id);
    *dst++ = '\t';
    dst = appendNumber(dst, poi.lon);
    *dst++ = '\t';
    dst = appendNumber(dst, poi.lat);
    *dst++ = '\n';
    used_ += std::size_t(dst - start);
}

void PoiLineWriter::write(const PoiRef &poi) { writeLine(poi.name, poi.id, poi, false); }

void PoiLineWriter::write(const PoiList &list, const RowList &rows, qsizetype tag)
{
    const PoiRef poi = list.at(tag);
    if (!rows.hasOwnTexts(tag)) {
        write(poi);
        return;
    }
    // As the UTF-8 writers take it: trimmed, as records are (a backup's
    // row shows its key untrimmed).
    Utf8PoiTexts texts(list, &rows);
    const std::string_view name = texts.name(tag);
    const std::string_view id = texts.id(tag);
    writeLine(QByteArrayView(name.data(), qsizetype(name.size())), QByteArrayView(id.data(), qsizetype(id.size())),
              poi, true);
}

void PoiLineWriter::finish()
{
    flushBuffer();
    if (error_ == 0 && (std::fflush(out_) != 0 || std::ferror(out_)))
        error_ = errno ? errno : EIO;
    if (error_ != 0)
        throw QuillmereError(QCoreApplication::translate("quillmere-cli", "Cannot write to the standard output: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(error_))));
}

} // namespace quillmere
