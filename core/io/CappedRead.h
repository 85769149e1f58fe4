#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace quillmere {

// Reads what is left of `in`, refusing more than `limit` bytes. Throws
// QuillmereError naming `fileName` when reading fails or the file is larger.
QByteArray readAllCapped(QIODevice &in, const QString &fileName, qsizetype limit);

// Reads up to `size` bytes into `buffer`; 0 at the end. Throws
// QuillmereError naming `fileName` when reading fails.
qsizetype readChunk(QIODevice &in, const QString &fileName, char *buffer, qsizetype size);

} // namespace quillmere
