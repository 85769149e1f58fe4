/*
 * Joins parsing and the entry walk: text that is no JSON comes back as an unusable result, another
 * top-level value throws, and an object goes on to readDumpEntries.
 */
#include "core/formats/dump/DumpReader.h"

#include "core/formats/dump/DumpJson.h"
#include "core/Messages.h"
#include "core/QuillmereError.h"

namespace quillmere {

LoadResult readDump(const QByteArray &json, const QString &fileNameForErrors, DumpWalk walk)
{
    const DumpJson parsed(json, fileNameForErrors);
    // Tested first, as topIsObject() counts only for JSON.
    if (!parsed.isJson()) {
        LoadResult none;
        none.usable = false;
        return none;
    }
    if (!parsed.topIsObject())
        throw QuillmereError(Quillmere::tr("\"%1\" is not a MyDrive backup: its top-level JSON value is not an object.")
                                 .arg(fileNameForErrors));
    return readDumpEntries(parsed, walk);
}

} // namespace quillmere
