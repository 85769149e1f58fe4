#pragma once

#include <QFile>

namespace quillmere {

// A file that reports how much of it has been read (WorkProgress, bytes of
// the file's size), whichever reader reads it. A read asks the file for at
// most 1 MiB at a time, so a reader that takes the file whole still reports
// as it goes; readers loop until the end anyway.
class ProgressFile : public QFile {
public:
    using QFile::QFile;

    bool seek(qint64 offset) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    qint64 offset_ = 0;
};

} // namespace quillmere
