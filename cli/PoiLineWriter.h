#pragma once

#include "core/PoiList.h"

#include <cstdio>
#include <vector>

namespace quillmere {

// Writes POIs as the lines of `list`: name TAB id TAB long TAB lat LF, with
// name and ID decoded from the ANSI code page to UTF-8 and backslash, tab,
// CR and LF escaped. Output goes through one large buffer in big chunks, so
// a million lines cost one pass and a few dozen writes.
class PoiLineWriter {
public:
    explicit PoiLineWriter(std::FILE *out);
    PoiLineWriter(const PoiLineWriter &) = delete;
    PoiLineWriter &operator=(const PoiLineWriter &) = delete;

    void write(const PoiRef &poi);
    // Writes what is buffered and flushes the stream; throws QuillmereError
    // when the output could not be written (full disk, closed pipe).
    void finish();

private:
    void ensureRoom(std::size_t bytes);
    void flushBuffer();
    char *appendText(char *dst, QByteArrayView ansi);

    std::FILE *out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int error_ = 0; // errno of the first failed write
};

} // namespace quillmere
