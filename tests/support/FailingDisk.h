#pragma once

// A disk that lets the program down, for the tests of failing saves: a file
// system that runs full, a folder mounted read-only. Header only; Linux.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace testsupport {

// Files bigger than `bytes` cannot be written while this lives: the kernel
// fails the write with EFBIG, as a full disk fails it with ENOSPC, on any
// file system and without privileges.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN); // else the process is killed
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A mount that is undone however the test ends. Mounting needs root (or
// CAP_SYS_ADMIN); without it the test that needs one is skipped.
class ScopedMount {
public:
    bool mounted = false;
    QByteArray path;
    ~ScopedMount()
    {
        if (mounted)
            umount2(path.constData(), MNT_DETACH);
    }
    bool tmpfs(const QString &dir, const char *options)
    {
        path = QFile::encodeName(dir);
        mounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, options) == 0;
        return mounted;
    }
    bool readOnlyBind(const QString &dir)
    {
        path = QFile::encodeName(dir);
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        mounted = true;
        return ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
};

} // namespace testsupport
