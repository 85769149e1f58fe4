#include "core/io/AtomicFile.h"

#include "core/Messages.h"
#include "core/QuillmereError.h"
#include "core/io/SystemCallFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

#include <algorithm>

namespace quillmere {

namespace {

// What the temporary file's name adds to the target's: a mark of ours and
// six random letters or digits. No user names a file like that, so the
// clean-up of leftovers never takes a file of the user's for one.
constexpr char kMark[] = ".quillmere-";
static_assert(sizeof kMark - 1 + 6 == kTemporaryNameExtra);

QByteArray temporaryNameFor(const QByteArray &target)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + kMark;
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name;
}

#ifdef Q_OS_UNIX

QString reasonFor(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Makes `call` unless the test hook asks it to fail; -1 with errno set then.
template <class Op>
auto callUnlessFailed(SystemCall call, Op &&op) -> decltype(op())
{
    if (const int error = injectedFault(call)) {
        errno = error;
        return -1;
    }
    return op();
}

// A close whose error counts: the file system reports here what it kept
// back (NFS and FUSE file systems do). EINTR still closed the descriptor
// on Linux and loses no data.
bool closeChecked(int fd)
{
    const int result = ::close(fd);
    const int error = result == 0 || errno == EINTR ? 0 : errno;
    if (const int injected = injectedFault(SystemCall::Close)) {
        errno = injected;
        return false;
    }
    errno = error;
    return error == 0;
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Takes the lock that tells the clean-up this file is in use. False when
// someone else holds it: a clean-up that is about to remove it.
bool lockAgainstCleanUp(int fd)
{
    // A file system without locks cannot tell the clean-up either: there
    // the clean-up gets no lock and leaves every file alone.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

#endif

} // namespace

#ifdef Q_OS_UNIX

AtomicFile::AtomicFile(const QString &fileName) : fileName_(fileName)
{
    const QFileInfo info(fileName);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    target_ = QFile::encodeName(target);
    folder_ = QFile::encodeName(QFileInfo(target).absolutePath());

    struct stat existing {};
    if (::stat(target_.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            throw QuillmereError(msg::cannotCreate(fileName_, reasonFor(EISDIR)));
        // access() says yes to root: a file without any write permission
        // bit is read-only for everyone.
        if (::access(target_.constData(), W_OK) != 0 && errno == EROFS)
            throw QuillmereError(msg::fileSystemReadOnly(fileName_));
        if (!(existing.st_mode & 0222) || ::access(target_.constData(), W_OK) != 0)
            throw QuillmereError(msg::fileReadOnly(fileName_));
        mode_ = int(existing.st_mode & 07777);
    }

    const auto failToCreate = [this](int error) {
        discard();
        if (error == EROFS)
            throw QuillmereError(msg::fileSystemReadOnly(fileName_));
        throw QuillmereError(msg::cannotCreate(fileName_, reasonFor(error)));
    };
#ifdef O_TMPFILE
    fd_ = callUnlessFailed(SystemCall::CreateUnnamed,
                           [&] { return ::open(folder_.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    // Without support for unnamed files the kernel or the file system (FAT)
    // answers one of these; then the file gets a name.
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        failToCreate(errno);
    if (fd_ >= 0)
        lockAgainstCleanUp(fd_);
#endif
    for (int attempt = 0; fd_ < 0; ++attempt) {
        if (attempt == 100)
            failToCreate(EEXIST);
        const QByteArray name = temporaryNameFor(target_);
        const int fd = callUnlessFailed(SystemCall::CreateNamed, [&] {
            return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            failToCreate(errno);
        }
        // A clean-up in another process may have found the name before the
        // lock was taken: then it removes the file, and this one takes
        // another name.
        struct stat opened {}, named {};
        if (!lockAgainstCleanUp(fd) || ::fstat(fd, &opened) != 0 || ::lstat(name.constData(), &named) != 0
            || !sameFile(opened, named)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        temporary_ = name;
    }
}

void AtomicFile::write(QByteArrayView data)
{
    while (!data.isEmpty()) {
        const auto n = callUnlessFailed(SystemCall::Write, [&] {
            return ::write(fd_, data.data(), std::size_t(std::min<qsizetype>(data.size(), qsizetype(1) << 30)));
        });
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        if (n == 0)
            fail(ENOSPC);
#ifdef Q_OS_LINUX
        // Starts writing the bytes to the disk now, without waiting for
        // them: the data sync at the end then finds most of them there.
        ::sync_file_range(fd_, size_, n, SYNC_FILE_RANGE_WRITE);
#endif
        size_ += n;
        data = data.sliced(n);
    }
}

void AtomicFile::finish()
{
    if (finished_)
        return;
    // A file system without permissions (FAT) refuses; the file then has
    // what the mount gives every file, as the old one had.
    if (mode_ >= 0)
        (void)::fchmod(fd_, mode_t(mode_));
    int result;
    do
        result = callUnlessFailed(SystemCall::DataSync, [&] { return ::fdatasync(fd_); });
    while (result != 0 && errno == EINTR);
    if (result != 0)
        fail(errno);
    // What a file system reports only at close comes through a second
    // descriptor; the first keeps the lock until the rename.
    const int check = ::dup(fd_);
    if (check < 0 || !closeChecked(check))
        fail(errno);
    finished_ = true;
}

void AtomicFile::replaceTarget()
{
    finish();
    if (temporary_.isEmpty()) {
        // An unnamed file needs a name before it can be renamed over the
        // target: rename, unlike link, replaces what is there.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        for (int attempt = 0; temporary_.isEmpty(); ++attempt) {
            const QByteArray name = temporaryNameFor(target_);
            int result = callUnlessFailed(SystemCall::Link, [&] {
                return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
            });
            if (result != 0 && errno == ENOENT) // no /proc
                result = ::linkat(fd_, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
            if (result == 0)
                temporary_ = name;
            else if (errno != EEXIST || attempt == 100)
                fail(errno);
        }
    }
    if (callUnlessFailed(SystemCall::Rename, [&] { return ::rename(temporary_.constData(), target_.constData()); })
        != 0)
        fail(errno);
    replaced_ = true;
    temporary_.clear();
    ::close(fd_); // its errors were asked for in finish(); this releases the lock
    fd_ = -1;
}

void AtomicFile::syncFolder()
{
    const int folder = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not read cannot be opened to sync.
    if (folder < 0)
        return;
    int result;
    do
        result = callUnlessFailed(SystemCall::FolderSync, [&] { return ::fsync(folder); });
    while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(folder);
    // Some file systems cannot sync a folder and say so.
    if (result != 0 && error != EINVAL && error != EOPNOTSUPP && error != ENOTSUP)
        throw QuillmereError(msg::savedButNotDurable(fileName_, reasonFor(error)));
}

void AtomicFile::fail(int error)
{
    discard();
    if (error == EROFS)
        throw QuillmereError(msg::fileSystemReadOnly(fileName_));
    throw QuillmereError(msg::cannotWrite(fileName_, reasonFor(error)));
}

void AtomicFile::discard()
{
    // The name goes first, while the lock still keeps the clean-up away.
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

QStringList removeTemporaryFilesLeftIn(const QString &folder)
{
    static const QRegularExpression ours(u"^.+\\.quillmere-[A-Za-z0-9]{6}$"_qs);
    QStringList removed;
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : files) {
        if (!ours.match(f).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(f));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Only a file that no save holds, and still the one found by name.
        struct stat opened {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::lstat(path.constData(), &named) == 0 && sameFile(opened, named) && ::unlink(path.constData()) == 0)
            removed << dir.filePath(f);
        ::close(fd);
    }
    return removed;
}

#else // a portable form without the checks only a POSIX system offers

AtomicFile::AtomicFile(const QString &fileName) : fileName_(fileName)
{
    const QFileInfo info(fileName);
    if (info.exists() && info.isFile() && !info.isWritable())
        throw QuillmereError(msg::fileReadOnly(fileName_));
    saveFile_ = std::make_unique<QSaveFile>(fileName);
    if (!saveFile_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw QuillmereError(msg::cannotCreate(fileName_, saveFile_->errorString()));
}

void AtomicFile::write(QByteArrayView data)
{
    while (!data.isEmpty()) {
        const qint64 n = saveFile_->write(data.data(), data.size());
        if (n <= 0)
            throw QuillmereError(msg::cannotWrite(fileName_, saveFile_->errorString()));
        size_ += n;
        data = data.sliced(n);
    }
}

void AtomicFile::finish() { finished_ = true; }

void AtomicFile::replaceTarget()
{
    if (!saveFile_->commit())
        throw QuillmereError(msg::cannotWrite(fileName_, saveFile_->errorString()));
    replaced_ = true;
}

void AtomicFile::syncFolder() {}

void AtomicFile::fail(int) { throw QuillmereError(msg::cannotWrite(fileName_, saveFile_->errorString())); }

void AtomicFile::discard() { saveFile_.reset(); }

QStringList removeTemporaryFilesLeftIn(const QString &) { return {}; }

#endif

AtomicFile::~AtomicFile()
{
    if (!replaced_)
        discard();
}

void AtomicFile::commit()
{
    finish();
    replaceTarget();
    syncFolder();
}

} // namespace quillmere
