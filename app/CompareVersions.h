#pragma once

#include <QChar>
#include <QString>

namespace quillmere {

// One part of a version string read as a signed 32-bit integer: leading
// blanks, an optional sign, decimal digits or hexadecimal digits after "$",
// "x" or "0x" (either case of x). Anything else, an empty part or a value
// outside the 32-bit range reads as 0, so "2\r\n" is 0, not 2.
qint32 versionPartNumber(QStringView part);

} // namespace quillmere

// -1 when v1 is lower than v2, 1 when it is higher, 0 when both are equal.
// Parts separated by `separator` are compared as numbers from the left; a
// missing part counts as 0, so "1.0" equals "1.0.0.0" and "0.10" is higher
// than "0.9.7.1".
int CompareVersions(const QString &v1, const QString &v2, QChar separator);
