#pragma once

#include <QStringList>

namespace quillmere {

// What the window program hands to QApplication, and its own command line.
//
// Qt reads options of its own from the arguments it is given and removes
// them: "-platform foo" aborts the program, "-reverse" mirrors the window,
// "-qwindowtitle X" changes its caption, and a word after such an option
// ("-style dump") is eaten as the option's value. The program's command line
// has two meaningful kinds of word and ignores all others, so Qt gets the
// program name only. Qt's settings stay reachable the usual way, through
// the environment (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE, QT_SCALE_FACTOR,
// DISPLAY, WAYLAND_DISPLAY, ...), which the arguments never replaced.
class QtArguments {
public:
    QtArguments(int argc, char **argv);
    QtArguments(const QtArguments &) = delete;
    QtArguments &operator=(const QtArguments &) = delete;

    // For QApplication, which keeps references to both: this object must
    // outlive the application object.
    int &argc() { return argc_; }
    char **argv() { return argv_; }

    // The words after the program name, all of them, as typed.
    const QStringList &words() const { return words_; }

private:
    int argc_ = 0;
    char *argv_[2] = {nullptr, nullptr};
    QStringList words_;
};

} // namespace quillmere
