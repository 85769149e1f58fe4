/*
 * Replaces a file's content through QSaveFile, so the target changes only at the final commit. The
 * byte array form passes its data as one chunk to the producer form, whose sink writes through
 * writeAll. A false from the producer or a failed commit becomes a QuillmereError.
 */
#include "AtomicWrite.h"

#include "Messages.h"
#include "QuillmereError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace quillmere {

bool writeAll(QIODevice &device, QByteArrayView data)
{
    constexpr qsizetype chunk = qsizetype(1) << 20;
    for (qsizetype done = 0; done < data.size();) {
        const qint64 n = device.write(data.constData() + done, std::min(chunk, data.size() - done));
        // Zero counts as failure too, since the loop would otherwise never advance.
        if (n <= 0)
            return false;
        // Advances by what was accepted, so a short write continues at the first unwritten byte.
        done += qsizetype(n);
    }
    return true;
}

void writeFileAtomically(const QString &fileName, const QByteArray &data)
{
    writeFileAtomically(fileName, [&](const ChunkSink &sink) { return sink(data); });
}

void writeFileAtomically(const QString &fileName, const std::function<bool(const ChunkSink &)> &produce)
{
    const QFileInfo target(fileName);
    // isWritable() asks access(), which says yes to root: a file without any
    // write permission bit is read-only for everyone.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (target.exists() && target.isFile() && (!target.isWritable() || !(target.permissions() & anyWrite)))
        throw QuillmereError(QCoreApplication::translate("Quillmere", "Cannot write \"%1\": the file is read-only.")
                                 .arg(fileName));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw QuillmereError(
            QCoreApplication::translate("Quillmere", "Cannot create \"%1\": %2").arg(fileName, file.errorString()));
    // An exception from `produce` leaves through QSaveFile's destructor,
    // which removes the temporary file.
    if (!produce([&](QByteArrayView chunk) { return writeAll(file, chunk); }) || !file.commit()) {
        // Read before cancelWriting(), which can replace the error text.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw QuillmereError(quillmere::msg::cannotWrite(fileName, reason));
    }
}

} // namespace quillmere
