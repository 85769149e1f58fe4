/*
 * Settles how a document's bytes become UTF-8 and then converts them chunk by chunk. The start
 * step looks for a byte order mark and, failing that, hands the declared encoding to the format's
 * rule; what it picks stays in the feed and steers every later conversion. So start must run
 * before the first chunk, and the mark's bytes it counts must be left out.
 */
#include "core/formats/XmlText.h"

#include "core/AnsiCodec.h"

#include <QString>

namespace quillmere {

std::optional<QByteArray> declaredXmlEncoding(QByteArrayView head)
{
    // "<?xml" and a blank: "<?xml-stylesheet" is another instruction.
    if (!head.startsWith("<?xml") || head.size() < 6 || static_cast<unsigned char>(head[5]) > ' ')
        return std::nullopt;
    const qsizetype end = head.indexOf("?>");
    if (end < 0)
        return std::nullopt;
    const QByteArrayView decl = head.first(end);
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (qsizetype at = decl.indexOf("encoding"); at >= 0; at = decl.indexOf("encoding", at + 1)) {
        // The declaration begins with "<?xml", so a match is never at index 0 and at - 1 is valid.
        if (!isBlank(decl[at - 1]))
            continue;
        qsizetype i = at + 8;
        while (i < decl.size() && isBlank(decl[i]))
            ++i;
        if (i >= decl.size() || decl[i] != '=')
            continue;
        ++i;
        while (i < decl.size() && isBlank(decl[i]))
            ++i;
        if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
            continue;
        const char quote = decl[i++];
        const qsizetype close = decl.indexOf(quote, i);
        if (close < 0)
            return std::nullopt;
        // For <?xml version="1.0" encoding="UTF-8"?>, at is 20, i is 30 and close is 35, giving
        // "utf-8".
        return decl.sliced(i, close - i).toByteArray().toLower();
    }
    return std::nullopt;
}

qsizetype XmlTextFeed::start(QByteArrayView head, const XmlEncodingRule &rule)
{
    // Neither decoder nor ANSI flag is set, so bytes pass through and the rule is not asked.
    if (head.startsWith("\xEF\xBB\xBF"))
        return 3;
    if (head.startsWith("\xFF\xFE")) {
        decoder_.emplace(QStringConverter::Utf16LE);
        return 2;
    }
    if (head.startsWith("\xFE\xFF")) {
        decoder_.emplace(QStringConverter::Utf16BE);
        return 2;
    }
    const XmlEncoding encoding = rule(declaredXmlEncoding(head));
    if (encoding.kind == XmlEncoding::Ansi)
        ansi_ = true;
    else if (encoding.kind == XmlEncoding::Named)
        decoder_.emplace(encoding.name.constData());
    return 0;
}

QByteArrayView XmlTextFeed::convert(QByteArrayView bytes)
{
    if (decoder_) {
        // The member keeps the text alive for the returned view.
        converted_ = QString(decoder_->decode(bytes)).toUtf8();
        return converted_;
    }
    if (ansi_) {
        converted_ = ansi::toUnicode(bytes).toUtf8();
        return converted_;
    }
    return bytes;
}

} // namespace quillmere
