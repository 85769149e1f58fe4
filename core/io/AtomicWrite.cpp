#include "core/io/AtomicWrite.h"

#include "core/Messages.h"
#include "core/QuillmereError.h"
#include "core/WorkProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace quillmere {

namespace {

// Asks the kernel to start writing `length` bytes at `offset` of the file
// to disk now, without waiting for them: the flush before the rename then
// finds most of the file on disk already.
void startWriteback(int handle, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    if (handle >= 0 && length > 0)
        ::sync_file_range(handle, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(handle);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

} // namespace

bool writeAll(QIODevice &device, QByteArrayView data)
{
    constexpr qsizetype chunk = qsizetype(1) << 20;
    for (qsizetype done = 0; done < data.size();) {
        const qint64 n = device.write(data.constData() + done, std::min(chunk, data.size() - done));
        if (n <= 0)
            return false;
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
    // which removes the temporary file. The size of the file is not known
    // before it is written: the progress is the bytes written so far, of an
    // unknown total. (Writing the chunks on a thread of their own, beside
    // the formatting, was measured: no faster beyond the run-to-run spread,
    // see docs/performance.md.)
    qint64 written = 0;
    const bool ok = produce([&](QByteArrayView chunk) {
        if (!writeAll(file, chunk))
            return false;
        startWriteback(file.handle(), written, chunk.size());
        written += chunk.size();
        WorkProgress::report(written, 0);
        return true;
    });
    if (!ok || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw QuillmereError(quillmere::msg::cannotWrite(fileName, reason));
    }
}

} // namespace quillmere
