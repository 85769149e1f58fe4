#pragma once

#include <span>
#include <string_view>

namespace quillmere {

// The program's own texts beyond the built-in language table: the messages
// that the window shows and the program writes itself (file errors,
// decompression failures, the version check, ...), in German and French.
// Each is keyed by the translation context and the exact English source
// text of its QCoreApplication::translate() or tr() call; the English text
// is that source itself. The built-in language table (LangGerman.cpp, ...)
// stays as it is; quillmere-cli installs no translator and keeps English.
struct OwnText {
    std::string_view context; // "Quillmere" for the core, else the class
    std::string_view english; // UTF-8, exactly as in the code
    std::u16string_view german;
    std::u16string_view french;
};

// Every own text, each (context, English) pair once.
std::span<const OwnText> ownTexts();

} // namespace quillmere
