#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes `data` to `fileName` through a temporary file beside it that is
// renamed over the target only after everything was written and flushed, so
// a failed write (full disk, lost device) never destroys an existing file
// and leaves no temporary file behind. An existing read-only target is
// refused, as a plain overwrite would be. Throws QuillmereError naming the
// file and the reason.
void WriteFileAtomically(const QString &fileName, const QByteArray &data);

// Writes `data` to an open device in chunks; false on the first failure.
// Split out so tests can hand in a device that fails after N bytes.
bool WriteAll(QIODevice &device, const QByteArray &data);
