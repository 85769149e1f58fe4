#include "core/io/AtomicWrite.h"

#include "core/Messages.h"
#include "core/QuillmereError.h"
#include "core/WorkProgress.h"
#include "core/io/AtomicFile.h"

#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillmere {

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

void writeInto(AtomicFile &file, const std::function<bool(const ChunkSink &)> &produce)
{
    // A failed write throws out of the sink and through `produce`; the
    // file's destructor then removes the temporary file. The size of the
    // file is not known before it is written: the progress is the bytes
    // written so far, of an unknown total.
    const bool complete = produce([&](QByteArrayView chunk) {
        file.write(chunk);
        WorkProgress::report(file.size(), 0);
        return true;
    });
    // The sink never says no, so a formatter that stops early has failed
    // on its own: its file is not complete and must not replace anything.
    if (!complete)
        throw QuillmereError(msg::cannotWrite(file.fileName(), QString::fromLocal8Bit(std::strerror(EIO))));
    file.finish();
}

void writeFileAtomically(const QString &fileName, const std::function<bool(const ChunkSink &)> &produce)
{
    AtomicFile file(fileName);
    writeInto(file, produce);
    file.commit();
}

} // namespace quillmere
