// The entry point of the window program: the application, the main window
// and the shell that starts it.
#include "QuillmereConfig.h"
#include "TMain.h"
#include "TQtArguments.h"
#include "TShell.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Qt sees the program name only; the words are the program's.
    TQtArguments arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.quillmere.quillmere"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmere.svg")));

    TMain main;
    // Recent files and last folders only; the window starts as designed.
    main.useSettings();
    auto *shell = new TShell(main);
    const TShell::StartResult start =
        shell->Start(arguments.words(), QApplication::applicationDirPath(), SystemLanguage());
    if (!start.run)
        return start.exitCode;
    return QApplication::exec();
}
