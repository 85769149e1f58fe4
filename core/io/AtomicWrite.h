#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace quillmere {

// Writes `data` to `fileName` whole or not at all, through an AtomicFile:
// a failed write (full disk, pulled card, read-only file system) never
// destroys an existing file and leaves no temporary file behind, and a save
// that returns has every byte on the disk. An existing read-only target is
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

// What writeFileAtomically does short of replacing the target: `produce`'s
// bytes into `file`, then on to the disk (AtomicFile::finish). For files
// that replace their targets together, as a device category and its icon.
class AtomicFile;
void writeInto(AtomicFile &file, const std::function<bool(const ChunkSink &)> &produce);

// Writes `data` to an open device in chunks; false on the first failure.
bool writeAll(QIODevice &device, QByteArrayView data);

} // namespace quillmere
