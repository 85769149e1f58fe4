#pragma once

#include "app/VersionCheck.h"
#include "lang/WindowTranslators.h"

#include <QObject>
#include <QStringList>

class TMain;
class TReadme;
class TSplash;

namespace quillmere {

// The application shell around the main window: the start-up (command line,
// language, menu captions, version, info window), the info window, the help
// window and the version check behind the three entries of the help menu.
// It lives as a child of the main window.
class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(TMain &main);

    struct StartResult {
        bool run = true;  // false: the program ends without showing a window
        int exitCode = 0; // meaningful when run is false
    };

    // The whole start-up after the main window exists: FormCreate, then the
    // edit dialog, the main window and the info window on top of it.
    // `words` are the command-line words after the program name; "dump"
    // writes the template into `programDirectory`.
    StartResult start(const QStringList &words, const QString &programDirectory,
                      const QString &systemLanguage);

    // Walks the command line, settles the language, installs the window's
    // translators for it (Qt's own texts, the program's own texts), sets the
    // menu captions and VersionString. Stops at the first "dump" word
    // (letter case ignored), writes the language template and asks to end:
    // exit code 0, or 1 after an error box naming the file when it cannot be
    // written; that box, shown before any window, is centred on the screen
    // and speaks the language of the words before "dump".
    StartResult FormCreate(const QStringList &words, const QString &programDirectory,
                           const QString &systemLanguage);

    // A new info window over the main window showing VersionString; earlier
    // ones stay owned by the main window.
    TSplash *ShowSplash();
    // A new help window, shown modally through the main window's dialogs.
    void ShowReadme();
    // Asks the product web site for the newest version and tells the user
    // whether it is newer; a failed request goes to the general error handler.
    void mNewVersionClick();

    VersionCheck &MyNet() { return myNet_; }

    // How long new info windows stay; tests shorten it.
    int splashInterval = 5000;
    TSplash *Splash = nullptr;   // the latest info window
    TReadme *Readme = nullptr;   // the latest help window

private:
    // Opens the files named among the words, each on the side that its
    // format belongs to: a file only the favourites side reads (a MyDrive
    // backup) on the left, a POI file on the right; the first of each.
    // A word with a known extension is a file name: when it names no file
    // that can be opened, the error an open of it would show is shown and
    // the lists stay as they are. Other words are ignored.
    void openStartFiles(const QStringList &words);
    void settleLanguage(const QStringList &words, const QString &systemLanguage);

    TMain &main_;
    VersionCheck myNet_;
    WindowTranslators translators_;
};

} // namespace quillmere
