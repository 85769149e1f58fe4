// The entry point of the window program: the application, the main window
// and the shell that starts it.
#include "TMain.h"
#include "TShell.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.quillmere.quillmere"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmere.svg")));

    TMain main;
    auto *shell = new TShell(main);
    const TShell::StartResult start =
        shell->Start(QApplication::arguments().mid(1), QApplication::applicationDirPath(), SystemLanguage());
    if (!start.run)
        return start.exitCode;
    return QApplication::exec();
}
