#pragma once

#include <QString>

namespace quillmere {

// The four 16-bit numbers of a file version as "major.minor.release.build",
// each in decimal without leading zeros.
QString formatFileVersion(quint16 major, quint16 minor, quint16 release, quint16 build);

// The running program's file version, embedded at build time from the
// project version (0.9.7.1). Empty when the build carried no version.
QString programFileVersion();

} // namespace quillmere
