#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

class QSaveFile;

namespace quillmere {

// A file replaced whole or not at all. The bytes go into a temporary file
// beside the target; only when every one of them is on the disk does the
// temporary file take the target's place. Every system call's result is
// checked: a full or pulled memory card, a read-only file system or an I/O
// error raises a QuillmereError naming the file, and the target stays as it
// was, byte for byte, with no temporary file left beside it.
//
// On Linux the temporary file is unnamed (O_TMPFILE) where the file system
// allows it, so not even a crash leaves one; elsewhere, as on FAT memory
// cards, it is named "TARGET.quillmere-XXXXXX" and locked (flock) while
// this object holds it, so that removeTemporaryFilesLeftIn() can tell a
// leftover of a crash from a save in progress.
//
// A new file gets the usual permissions (0666 less the umask), a replaced
// one keeps its own; a symbolic link is followed and its target replaced.
class AtomicFile {
public:
    // Checks the target and creates the temporary file. Throws when the
    // target is read-only, a folder, or cannot be created.
    explicit AtomicFile(const QString &fileName);
    // Removes the temporary file unless the target was replaced.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    const QString &fileName() const { return fileName_; }
    qint64 size() const { return size_; }

    void write(QByteArrayView data);
    // Puts every byte written onto the disk: after this only the rename is
    // left, which cannot leave a part of the file behind.
    void finish();
    // Renames the finished temporary file over the target.
    void replaceTarget();
    // Makes the rename itself durable. Throws a message that says the file
    // was saved but may be lost when the device is pulled out now.
    void syncFolder();
    // All three in turn.
    void commit();

private:
    [[noreturn]] void fail(int error);
    void discard();

    QString fileName_; // as the user named it, for messages
    QByteArray target_; // the file replaced (a link's target)
    QByteArray folder_;
    QByteArray temporary_; // the temporary file's name, once it has one
    int fd_ = -1;
    int mode_ = -1; // the replaced file's permissions, or -1
    qint64 size_ = 0;
    bool finished_ = false;
    bool replaced_ = false;
#ifndef Q_OS_UNIX
    std::unique_ptr<QSaveFile> saveFile_;
#endif
};

// Removes from `folder` the temporary files that an interrupted save of
// ours left there (a device pulled out mid-write keeps them, and no one
// else would remove them): only names with our mark, and only those that no
// save holds at the moment. Returns their paths.
QStringList removeTemporaryFilesLeftIn(const QString &folder);

// The number of characters that the temporary file's name adds to the
// target's.
constexpr int kTemporaryNameExtra = 17; // ".quillmere-XXXXXX"

} // namespace quillmere
