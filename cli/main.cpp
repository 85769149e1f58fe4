// quillmere-cli: lists, converts and compares POI files and MyDrive backups
// with the core that the window uses.
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "core/QuillmereConfig.h"

#include <QCoreApplication>

using namespace quillmere;

// Parses the arguments, answers help and version itself and leaves the other commands to
// runCliCommand, whose result becomes the exit status.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillmere-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));

    QStringList args = QCoreApplication::arguments();
    // The first entry is the program's name, which the parser must not take for a command.
    args.removeFirst();
    const CliArguments parsed = parseCliArguments(args);
    // Checked before the command is looked at; the usage text goes to stderr, keeping stdout free
    // for results.
    if (!parsed.usageError.isEmpty()) {
        printText(stderr, u"quillmere-cli: "_qs + parsed.usageError + u"\n\n"_qs + cliUsage());
        return 2;
    }
    switch (parsed.command) {
    case CliCommand::Help:
        printText(stdout, cliUsage());
        return 0;
    case CliCommand::Version:
        printText(stdout, QStringLiteral("quillmere-cli " QUILLMERE_VERSION "\n"));
        return 0;
    default:
        return runCliCommand(parsed);
    }
}
