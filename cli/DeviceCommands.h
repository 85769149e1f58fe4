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

// quillmere-cli categories: NAME<TAB>POIS<TAB>indexed|plain<TAB>ICON per
// category of the device's map; a line on stderr per damaged file. 0 done;
// 1 no device, no single one, no map, a map folder that cannot be read.
int runCategories(const CliArguments &args);

// quillmere-cli index: each file re-indexed in place. 0 all done (also a
// damaged one with --force, with a warning); 1 when any failed.
int runIndex(const CliArguments &args);

// The built-in icon names for --help, as "star, heart, ...".
QString builtinIconList();

} // namespace quillmere
