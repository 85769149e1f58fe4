#pragma once

#include "core/PoiList.h"
#include "core/RowList.h"

#include <cstdio>
#include <vector>

namespace quillmere {

// Writes POIs as the lines of `list`: name TAB id TAB long TAB lat LF, with
// name and ID in UTF-8 and backslash, tab, CR and LF escaped. The text is
// the file's own: a row that keeps text of its own (characters the code
// page lacks) prints that, any other its record decoded from the code page. Output goes through one large buffer in big chunks, so
// a million lines cost one pass and a few dozen writes.
class PoiLineWriter {
public:
    explicit PoiLineWriter(std::FILE *out);
    PoiLineWriter(const PoiLineWriter &) = delete;
    PoiLineWriter &operator=(const PoiLineWriter &) = delete;

    void write(const PoiRef &poi);
    // The record `tag` of `list`, with the own texts of its row in `rows`.
    void write(const PoiList &list, const RowList &rows, qsizetype tag);
    // Writes what is buffered and flushes the stream; throws QuillmereError
    // when the output could not be written (full disk, closed pipe).
    void finish();

private:
    void ensureRoom(std::size_t bytes);
    void flushBuffer();
    char *appendText(char *dst, QByteArrayView ansi);
    void writeLine(QByteArrayView name, QByteArrayView id, const PoiRef &poi, bool utf8);

    std::FILE *out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int error_ = 0; // errno of the first failed write
};

} // namespace quillmere
