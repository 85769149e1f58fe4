#pragma once

// The messages of a Qt Linguist file (.ts), for the tests of the program's
// own texts. Qt Core only.

#include <QList>
#include <QString>

namespace testsupport {

struct TsMessage {
    QString context;
    QString source;
    QString translation;
    // "unfinished", "vanished" or "obsolete"; empty for a finished one.
    QString type;

    bool finished() const { return type.isEmpty() && !translation.isEmpty(); }
};

// The messages of `fileName` in file order; fails the test program when the
// file cannot be read.
QList<TsMessage> readTs(const QString &fileName);

// lang/quillmere_<language>.ts of the source tree.
QString tsFile(const QString &language);

} // namespace testsupport
