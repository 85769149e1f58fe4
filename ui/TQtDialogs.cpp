/*
 * Shows message boxes and file dialogs with Qt, waits for the user and hands the answer back as a
 * plain value. The four message kinds share showBox() and differ in icon, title and buttons;
 * opening and saving share runFileDialog(), where the mode makes the difference. Both helpers and
 * execDialog() hold a TNormalCursor for as long as the dialog runs.
 */
#include "TQtDialogs.h"

#include "TNormalCursor.h"

#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // A command may ask while its busy cursor is up; the user must see the
    // normal pointer over the box.
    TNormalCursor normal;
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

// Returns the chosen path, or an empty string when the user cancels.
QString runFileDialog(QWidget *parent, const TFileDialogSetup &setup, QFileDialog::AcceptMode mode)
{
    TNormalCursor normal;
    QFileDialog dialog(parent, setup.title, QString(), QtFileFilter(setup.filter));
    dialog.setOptions(setup.options);
    dialog.setAcceptMode(mode);
    // Opening demands a file that exists; saving must also take a name that does not exist yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(setup.defaultSuffix);
    if (!setup.fileName.isEmpty()) {
        // The preset is split into folder and name: "/maps/a.gpx" opens in /maps with a.gpx
        // selected. A relative path is resolved against the current directory.
        const QFileInfo preset(setup.fileName);
        dialog.setDirectory(preset.absolutePath());
        dialog.selectFile(preset.fileName());
        // Offer the filter that matches the preset, so a .gpx is not hidden.
        for (const QString &f : dialog.nameFilters())
            if (f.contains(QStringLiteral("*.") + preset.suffix().toLower()))
                dialog.selectNameFilter(f);
    }
    // The check for an empty selection also protects constFirst() below, which needs at least one
    // entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Yes is the default button, so Enter agrees. Closing the box without a choice counts as No.
bool TQtDialogs::question(QWidget *parent, const QString &text)
{
    return showBox(parent, QMessageBox::Question, tr("Bestätigen"), text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

void TQtDialogs::warning(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Warning, tr("Warnung"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtDialogs::information(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Information, tr("Informationen"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtDialogs::error(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, tr("Fehler"), text, QMessageBox::Ok, QMessageBox::Ok);
}

QString TQtDialogs::openFile(QWidget *parent, const TFileDialogSetup &setup)
{
    return runFileDialog(parent, setup, QFileDialog::AcceptOpen);
}

QString TQtDialogs::saveFile(QWidget *parent, const TFileDialogSetup &setup)
{
    return runFileDialog(parent, setup, QFileDialog::AcceptSave);
}

int TQtDialogs::execDialog(QDialog &dialog)
{
    TNormalCursor normal;
    return dialog.exec();
}
