#pragma once

#include "core/LoadResult.h"

// Reading the entries of a parsed MyDrive backup: favourites, places,
// stored favourites, homes and works, in this order, one checked row and
// record per entry; entries marked as removed are counted.
namespace quillmere {

class DumpJson;

// How the entries are read once the text has parsed: from simdjson's
// document, going back to the source text only where a number's spelling
// matters (a name written as 1.50) or when there is no document (a text
// only the grammar pass accepted), or from the source text throughout.
// Both give the same result; the choice lets tests and fuzzing prove it.
enum class DumpWalk { Document, Source };

// The entries of `parsed`, which must be JSON with an object at the top.
LoadResult readDumpEntries(const DumpJson &parsed, DumpWalk walk);

// The two walks on their own, each appending to an empty `out`. The
// document walk (`parsed` must have a document) ends with NeedsSource when
// it met a number whose text it cannot know: `out` then holds only part of
// the entries, and the source walk must read them.
enum class DocumentWalkResult { Read, NeedsSource };
DocumentWalkResult readDumpEntriesFromDocument(const DumpJson &parsed, LoadResult &out);
void readDumpEntriesFromSource(const DumpJson &parsed, LoadResult &out);

} // namespace quillmere
