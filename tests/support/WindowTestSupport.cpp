/*
 * Drives a real main window through its own click handlers, with answers queued in the scripted
 * dialogs. Each step queues its answers before the click, because the handler asks for them while
 * it runs. Files are made in the window's temporary folder and passed on by full path.
 */
#include "tests/support/WindowTestSupport.h"

#include <QFile>
#include <QListView>
#include <QPushButton>

#include <initializer_list>

using namespace quillmere;

namespace testsupport {

namespace {
const QString kFixtures = QStringLiteral(QUILLMERE_TEST_DATA "/ui/");
}

QString Window::copy(const QString &fixture, const QString &name) const
{
    // QFile::copy does not overwrite, so the name must be new in the folder.
    QFile::copy(kFixtures + fixture, path(name));
    return path(name);
}

QString Window::pois(const QString &name, const QList<Poi> &list) const
{
    writePois(path(name), list);
    return path(name);
}

QList<Poi> Window::defaultPois()
{
    return {{u"Brandenburger Tor"_qs, u"fav-1"_qs, 1337770, 5251627}, {u"Zoo"_qs, {}, 1333000, 5250800}};
}

void Window::openLeft(const QString &file)
{
    dialogs.answerFile(file);
    main.bOpenClick();
}

void Window::openRight(const QString &file)
{
    // Queued only when the question will come; a leftover Yes would answer some later question.
    if (main.POIs())
        dialogs.answerQuestion(true);
    dialogs.answerFile(file);
    main.bPOIClick();
}

void Window::openPois(const QList<Poi> &list)
{
    openRight(pois(u"in.ov2"_qs, list));
    // Drops everything logged so far, including entries from before this call.
    dialogs.takeLog();
}

void Window::openPois(const QStringList &names)
{
    QList<Poi> list;
    for (const QString &name : names)
        list.push_back({name, {}, 0, 0});
    openPois(list);
}

void Window::checkOnly(const QStringList &names)
{
    RowList &rows = right().rows();
    // Sets every row, so earlier marks are cleared, and rows sharing a listed name are all
    // checked.
    for (qsizetype i = 0; i < rows.count(); ++i)
        rows.setChecked(i, names.contains(rows.text(i, right().records())));
}

void Window::deleteChecked()
{
    dialogs.answerQuestion(true);
    main.bDeleteClick();
}

void Window::edit(ScriptedDialogs::DialogHandler handler)
{
    dialogs.answerDialog(std::move(handler));
    main.bEditPOIClick();
}

QString Window::msg(const char *kind, const char *key) const
{
    return QLatin1String(kind) + QStringLiteral(": ") + main.Getressource(QLatin1String(key));
}

QStringList Window::enabled() const
{
    QStringList out;
    // This order, not the window's layout, fixes the order of the result.
    for (QWidget *w : std::initializer_list<QWidget *>{
             main.bSortJSONOrder, main.bSortJSONName, main.bAllJSON, main.bNoneJSON, main.bCompare, main.bCopy,
             main.lvJson, main.lSortPOIOrder, main.lSortPOIName, main.bAllPOI, main.bNonePOI, main.bClearPOI,
             main.bDelete, main.bSave, main.bEditPOI, main.lvPOI})
        if (w->isEnabled())
            out << w->objectName();
    return out;
}

} // namespace testsupport
