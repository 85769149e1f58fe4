#include "app/QtArguments.h"

namespace quillmere {

QtArguments::QtArguments(int argc, char **argv)
{
    if (argc > 0 && argv && argv[0]) {
        argv_[0] = argv[0];
        argc_ = 1;
    }
    // Decoded as Qt decodes arguments (UTF-8 on Unix, the ANSI code page on
    // Windows, where a character outside it is lost; the meaningful words
    // "dump" and "lang=" are ASCII).
    for (int i = 1; i < argc && argv && argv[i]; ++i)
        words_ << QString::fromLocal8Bit(argv[i]);
}

} // namespace quillmere
