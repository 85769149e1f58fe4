/*
 * Builds the menu texts and step names anew on each call, so they follow the translation installed
 * at that moment. Step names come out as plain text; undo() and redo() escape them for use in a
 * menu.
 */
#include "ui/undo/UndoTexts.h"

#include <QFileInfo>

namespace quillmere {

namespace {
// A step's name in a menu item: an "&" of a file name is no mnemonic.
QString literal(QString text) { return text.replace(u'&', QStringLiteral("&&")); }
} // namespace

QString UndoTexts::menu() { return tr("&Edit"); }

// Only the step is escaped: "Open A&B" becomes "&Undo Open A&&B", which keeps U as the mnemonic.
QString UndoTexts::undo(const QString &step) { return step.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(literal(step)); }

QString UndoTexts::redo(const QString &step) { return step.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(literal(step)); }

QString UndoTexts::open(const QString &fileName) { return tr("Open %1").arg(QFileInfo(fileName).fileName()); }

QString UndoTexts::copy(qsizetype count, const QLocale &locale)
{
    // One has its own wording; zero takes the plural, and the locale groups digits in large
    // counts.
    return count == 1 ? tr("Copy 1 POI") : tr("Copy %1 POIs").arg(locale.toString(count));
}

QString UndoTexts::newList() { return tr("New POI list"); }

QString UndoTexts::edit() { return tr("Edit POI"); }

QString UndoTexts::rename(qsizetype count, const QLocale &locale)
{
    return count == 1 ? tr("Rename 1 POI") : tr("Rename %1 POIs").arg(locale.toString(count));
}

QString UndoTexts::remove(qsizetype count, const QLocale &locale)
{
    return count == 1 ? tr("Delete 1 POI") : tr("Delete %1 POIs").arg(locale.toString(count));
}

QString UndoTexts::clear() { return tr("Clear the POI list"); }

} // namespace quillmere
