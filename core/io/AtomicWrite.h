#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace quillmere {

// Writes `data` to `fileName` through a temporary file beside it that is
// renamed over the target only after everything was written and flushed, so
// a failed write (full disk, lost device) never destroys an existing file
// and leaves no temporary file behind. An existing read-only target is
// refused, as a plain overwrite would be. Throws QuillmereError naming the
// file and the reason.
void writeFileAtomically(const QString &fileName, const QByteArray &data);

// Receives a file's bytes in order; false when writing them failed.
using ChunkSink = std::function<bool(QByteArrayView)>;
// The same for a file formatted piece by piece, so a large file never has
// to exist in memory whole: `produce` hands its bytes to the sink and
// returns false as soon as the sink does. A QuillmereError it throws leaves
// the target untouched and passes on.
void writeFileAtomically(const QString &fileName, const std::function<bool(const ChunkSink &)> &produce);

// Writes `data` to an open device in chunks; false on the first failure.
// Split out so tests can hand in a device that fails after N bytes.
bool writeAll(QIODevice &device, QByteArrayView data);

} // namespace quillmere
