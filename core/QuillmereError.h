#pragma once

#include <QString>

#include <stdexcept>

namespace quillmere {

// An error that leaves a reader or writer: a file that cannot be opened,
// read or written, a broken compressed file, malformed XML, a dump whose
// top-level value is not an object. The message is ready to show the user
// and names the file.
class QuillmereError : public std::runtime_error {
public:
    explicit QuillmereError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString &message() const { return message_; }

private:
    QString message_;
};

} // namespace quillmere
