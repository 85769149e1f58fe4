// The entry point of the window program: the application, the main window
// and the shell that starts it.
#include "core/QuillmereConfig.h"
#include "ui/TMain.h"
#include "app/QtArguments.h"
#include "app/Shell.h"

#include <QApplication>
#include <QIcon>

using namespace quillmere;

int main(int argc, char *argv[])
{
    // Qt sees the program name only; the words are the program's.
    QtArguments arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.quillmere.quillmere"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmere.svg")));

    TMain main;
    // Recent files and last folders only; the window starts as designed.
    main.useSettings();
    auto *shell = new Shell(main);
    const Shell::StartResult start =
        shell->start(arguments.words(), QApplication::applicationDirPath(), systemLanguage());
    if (!start.run)
        return start.exitCode;
    return QApplication::exec();
}
