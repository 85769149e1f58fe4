#pragma once

// The window under test: a real TMain whose message boxes and file dialogs
// the test answers, a folder for the files it opens and saves, and the
// steps most window tests take.

#include "tests/support/PoiTestSupport.h"
#include "ui/TMain.h"
#include "tests/support/ScriptedDialogs.h"

#include <QTemporaryDir>

namespace testsupport {

struct Window {
    quillmere::ScriptedDialogs dialogs;
    TMain main{&dialogs};
    QTemporaryDir dir;

    // The left (favourites) and right (POI file) side of the window.
    quillmere::PoiSide &left() { return main.dumpSide(); }
    quillmere::PoiSide &right() { return main.poiSide(); }
    quillmere::PoiSide &side(bool isLeft) { return isLeft ? left() : right(); }

    QString path(const QString &name) const { return dir.filePath(name); }
    // Copies a fixture of tests/data/ui into the folder as `name`.
    QString copy(const QString &fixture, const QString &name) const;
    // Writes `pois` into the folder as `name` (GPX or OV2 by extension).
    QString pois(const QString &name, const QList<Poi> &list = defaultPois()) const;
    static QList<Poi> defaultPois();

    // The open commands with the file dialog answered by `file`; opening on
    // the right answers Yes when a list is open there.
    void openLeft(const QString &file);
    void openRight(const QString &file);
    // Writes `pois` as OV2 and opens it on the right; the dialog log is
    // cleared afterwards.
    void openPois(const QList<Poi> &pois);
    void openPois(const QStringList &names);

    // Checks exactly the right rows shown with these names.
    void checkOnly(const QStringList &names);
    // The delete command, its question answered Yes.
    void deleteChecked();
    // The edit command with one answer for the dialog it opens.
    void edit(quillmere::ScriptedDialogs::DialogHandler handler);

    // "<kind>: <text of the language table's key>", as the dialogs log it.
    QString msg(const char *kind, const char *key) const;
    // The object names of the command controls that are enabled.
    QStringList enabled() const;
};

} // namespace testsupport
