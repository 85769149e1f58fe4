#include "core/io/AtomicWrite.h"

#include "core/Messages.h"
#include "core/QuillmereError.h"
#include "core/WorkProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <condition_variable>
#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif
#include <mutex>
#include <thread>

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

// Writes a file's chunks on a thread of its own while the producer formats
// the next one, so that the kernel's copying into the page cache overlaps
// the formatting, and starts each chunk's way to disk. Each chunk is copied
// first: the producer reuses its buffer at once. One chunk waits at most; a
// failed write fails every later call.
class BackgroundWriter {
public:
    BackgroundWriter(QIODevice &device, int handle)
        : device_(device), handle_(handle), thread_([this] { run(); })
    {
    }
    ~BackgroundWriter() { finish(); }
    BackgroundWriter(const BackgroundWriter &) = delete;
    BackgroundWriter &operator=(const BackgroundWriter &) = delete;

    bool write(QByteArrayView chunk)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !hasPending_ || failed_; });
        if (failed_)
            return false;
        pending_.resize(chunk.size());
        std::memcpy(pending_.data(), chunk.data(), std::size_t(chunk.size()));
        hasPending_ = true;
        changed_.notify_all();
        return true;
    }

    // Waits until every chunk is written; false if one failed.
    bool finish()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return !failed_;
    }

private:
    void run()
    {
        QByteArray writing;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return hasPending_ || done_; });
            if (!hasPending_)
                return;
            std::swap(writing, pending_);
            hasPending_ = false;
            changed_.notify_all();
            lock.unlock();
            const bool ok = writeAll(device_, writing);
            if (ok) {
                startWriteback(handle_, offset_, writing.size());
                offset_ += writing.size();
            }
            lock.lock();
            if (!ok) {
                failed_ = true;
                changed_.notify_all();
                return;
            }
        }
    }

    QIODevice &device_;
    int handle_;
    qint64 offset_ = 0; // where the next chunk goes
    std::mutex mutex_;
    std::condition_variable changed_;
    QByteArray pending_;
    bool hasPending_ = false;
    bool done_ = false;
    bool failed_ = false;
    std::thread thread_;
};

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
    // which removes the temporary file (after the writer's, which waits for
    // its last chunk). The size of the file is not known before it is
    // written: the progress is the bytes handed on so far, of an unknown
    // total, reported on the calling thread.
    qint64 handedOn = 0;
    const auto report = [&](QByteArrayView chunk) {
        handedOn += chunk.size();
        WorkProgress::report(handedOn, 0);
    };
    bool written = false;
    if (std::thread::hardware_concurrency() > 1) {
        BackgroundWriter writer(file, file.handle());
        written = produce([&](QByteArrayView chunk) {
            report(chunk);
            return writer.write(chunk);
        });
        written = writer.finish() && written;
    } else {
        written = produce([&](QByteArrayView chunk) {
            report(chunk);
            return writeAll(file, chunk);
        });
    }
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw QuillmereError(quillmere::msg::cannotWrite(fileName, reason));
    }
}

} // namespace quillmere
