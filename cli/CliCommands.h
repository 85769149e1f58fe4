#pragma once

#include "cli/CliArguments.h"
#include "core/LoadResult.h"

#include <QString>

#include <cstdio>

namespace quillmere {

// Runs list, convert or missing and returns the exit status: 0 done, 1 when
// a file could not be read, parsed or written (one line on stderr naming the
// file and the reason). Warnings go to stderr and leave the status at 0.
int runCliCommand(const CliArguments &args);

// One line "quillmere-cli: MESSAGE" on stderr.
void printCliMessage(const QString &message);
// Reads a file as list and convert do, warnings to stderr. Throws
// QuillmereError.
LoadResult loadForCli(const QString &fileName);

// Writes `text` to `stream` as UTF-8.
void printText(std::FILE *stream, const QString &text);

} // namespace quillmere
