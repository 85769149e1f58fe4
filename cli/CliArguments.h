#pragma once

#include <QString>
#include <QStringList>

namespace quillmere {

enum class CliCommand { Help, Version, List, Convert, Missing, Devices, Send, Categories, Index };

// The command line of quillmere-cli, parsed. `files` holds the command's
// positional arguments (list: 1, convert: 2, missing: 2, devices: 0,
// send: 1, categories: 0, index: 1 or more, each an .ov2 file); `output`
// is the file of `missing -o`, empty when not given.
struct CliArguments {
    CliCommand command = CliCommand::Help;
    QStringList files;
    QString output;
    // The distance of `missing --within`, in metres (0 .. 100000); -1 when
    // not given.
    int withinMetres = -1;
    // send: --device, --map, --name, --icon (empty when not given), --replace;
    // categories: --device, --map
    QString device;
    QString map;
    QString name;
    QString icon;
    bool nameGiven = false; // also when --name is empty, which send refuses
    bool replace = false;
    // send: --per-layer, one category per layer of IN (not with --name or --icon)
    bool perLayer = false;
    // convert: --index (an OV2 output only)
    bool index = false;
    // index: --force (write what could be read of a damaged file)
    bool force = false;
    // Set when the command line is wrong: what is wrong, for stderr.
    QString usageError;
};

// Parses the arguments after the program name. --help and --version win
// wherever they stand (before "--"); "--" ends the options so that a file
// name may begin with "-".
CliArguments parseCliArguments(const QStringList &args);

// The text of --help.
QString cliUsage();

} // namespace quillmere
