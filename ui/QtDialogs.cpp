#include "ui/QtDialogs.h"

#include "ui/SaveChangesBox.h"
#include "ui/widgets/NormalCursor.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace quillmere {

namespace {

int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // A command may ask while its busy cursor is up; the user must see the
    // normal pointer over the box.
    NormalCursor normal;
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

// The extension of a filter's first "*.ext" pattern ("Garmin POI (.gpx)
// ( *.gpx)" gives "gpx"); empty when it has none.
QString firstSuffix(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(u'('), close = filter.lastIndexOf(u')');
    if (open < 0 || close < open)
        return {};
    for (const QString &pattern : filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts))
        if (pattern.startsWith(u"*."_qs) && pattern.size() > 2 && pattern.indexOf(u'*', 2) < 0)
            return pattern.mid(2);
    return {};
}

// Qt's save dialog takes a typed name in a folder that does not exist; the
// name is then refused only when the file is written. This one says so at
// once and stays open, as Qt's open dialog does.
//
// A name typed without an extension gets the extension of the type the
// user picked, as the desktops' own dialogs give it (the first of the
// type's extensions); a type without one keeps the designed default.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    QString designedSuffix;

    void accept() override
    {
        if (acceptMode() == AcceptSave) {
            const QString picked = firstSuffix(selectedNameFilter());
            setDefaultSuffix(picked.isEmpty() ? designedSuffix : picked);
        }
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !files.isEmpty()) {
            const QFileInfo target(files.constFirst());
            if (!target.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                                     "correct directory name was given.")
                                         .arg(target.absolutePath()));
                return;
            }
        }
        QFileDialog::accept();
    }
};

// The first of Qt's filters ("Name (*.a *.b)") with the pattern "*.suffix",
// letter case ignored; empty when none has it or the suffix is empty.
QString filterNaming(const QStringList &filters, const QString &suffix)
{
    if (suffix.isEmpty())
        return {};
    const QString wanted = QStringLiteral("*.") + suffix;
    for (const QString &f : filters) {
        const qsizetype open = f.lastIndexOf(u'('), close = f.lastIndexOf(u')');
        if (open < 0 || close < open)
            continue;
        const QStringList patterns = f.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
        if (patterns.contains(wanted, Qt::CaseInsensitive))
            return f;
    }
    return {};
}

QString runFileDialog(QWidget *parent, const FileDialogSetup &setup, QFileDialog::AcceptMode mode)
{
    NormalCursor normal;
    FileDialog dialog(parent, setup.title, QString(), QtFileFilter(setup.filter));
    dialog.setOptions(setup.options);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(setup.defaultSuffix);
    dialog.designedSuffix = setup.defaultSuffix;
    if (!setup.fileName.isEmpty()) {
        const QFileInfo preset(setup.fileName);
        // The filter first: choosing a filter rewrites the suffix of the name
        // in the dialog (DEVICE.OV2 would become DEVICE.ov2, another file on
        // most file systems), so the name must come after it, exactly as given.
        // A folder (or a name without extension) chooses none: the dialog
        // keeps its first filter.
        if (const QString filter = filterNaming(dialog.nameFilters(), preset.suffix()); !filter.isEmpty())
            dialog.selectNameFilter(filter);
        dialog.setDirectory(preset.absolutePath());
        dialog.selectFile(preset.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

bool QtDialogs::question(QWidget *parent, const QString &text)
{
    return showBox(parent, QMessageBox::Question, tr("Bestätigen"), text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

void QtDialogs::warning(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Warning, tr("Warnung"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::information(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Information, tr("Informationen"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::error(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, tr("Fehler"), text, QMessageBox::Ok, QMessageBox::Ok);
}

QString QtDialogs::openFile(QWidget *parent, const FileDialogSetup &setup)
{
    return runFileDialog(parent, setup, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(QWidget *parent, const FileDialogSetup &setup)
{
    return runFileDialog(parent, setup, QFileDialog::AcceptSave);
}

quillmere::SaveAnswer QtDialogs::askToSave(QWidget *parent, const QString &text)
{
    NormalCursor normal;
    return quillmere::SaveChangesBox::ask(parent, tr("Bestätigen"), text);
}

int QtDialogs::execDialog(QDialog &dialog)
{
    NormalCursor normal;
    return dialog.exec();
}

} // namespace quillmere
