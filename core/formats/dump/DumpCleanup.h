#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quillmere {

// Older MyDrive backups are not JSON: the server wrote some values as bare
// object descriptions ("org.jboss.resteasy.specimpl.BuiltResponse@7a8b",
// "com.tomtom.gor.services...") and left three keys unquoted. This repairs
// them so that a strict JSON parser accepts the text:
//   1. malformed UTF-8 becomes U+FFFD;
//   2. "{, "itineraries":" loses its stray comma (ASCII letter case ignored);
//   3. whitespace + "org.jboss.resteasy.specimpl.BuiltResponse@" up to and
//      including the next comma on the same line becomes a quoted string;
//   4. the same for whitespace + "com.tomtom.gor.services";
//   5. itineraries:, activeItinerary: and activeItineraryHistory: get their
//      quotes (ASCII letter case ignored).
// The result is UTF-8 with room for a JSON parser's read-ahead after its end
// (readableInPlace).
// Returns nothing when the regular expression engine fails (it does not for
// any input the reader can be given, but the failure must not pass silently).
std::optional<QByteArray> cleanUpOldDump(QByteArrayView bytes);

} // namespace quillmere
