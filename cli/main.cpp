// quillmere-cli: lists, converts and compares POI files and MyDrive backups
// with the core that the window uses.
#include "CliArguments.h"
#include "CliCommands.h"
#include "QuillmereConfig.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillmere-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const TCliArguments parsed = ParseCliArguments(args);
    if (!parsed.usageError.isEmpty()) {
        PrintText(stderr, u"quillmere-cli: "_qs + parsed.usageError + u"\n\n"_qs + CliUsage());
        return 2;
    }
    switch (parsed.command) {
    case TCliCommand::Help:
        PrintText(stdout, CliUsage());
        return 0;
    case TCliCommand::Version:
        PrintText(stdout, QStringLiteral("quillmere-cli " QUILLMERE_VERSION "\n"));
        return 0;
    default:
        return RunCliCommand(parsed);
    }
}
