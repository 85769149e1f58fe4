#pragma once

#include "cli/CliArguments.h"

namespace quillmere {

// quillmere-cli devices: one line ROOT<TAB>MAPFOLDER per map of each device
// found; 0 also when there is none (then a note on stderr).
int runDevices();

// quillmere-cli send: IN as a category on a device. 0 done; 1 no device,
// no single one, no map, a category that exists, a failed read or write;
// 2 a name that is not allowed or an icon that cannot be read.
int runSend(const CliArguments &args);

// The built-in icon names for --help, as "star, heart, ...".
QString builtinIconList();

} // namespace quillmere
