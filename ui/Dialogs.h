#pragma once

#include <QFileDialog>
#include <QString>

class QDialog;
class QWidget;

namespace quillmere {

// What a file dialog is asked to show. The title and filter are shown as
// they are (file dialogs are not translated); `filter` uses the notation
// "Name|*.a;*.b|Other|*.c" and `defaultSuffix` is appended by the dialog when
// the user types a name without one.
struct FileDialogSetup {
    QString title;
    QString filter;
    QString defaultSuffix; // without the dot: "ov2"
    QFileDialog::Options options;
    QString fileName; // preset: a full path or empty
};

// The answers to "save the changes?" before the window closes.
enum class SaveAnswer { Save, Discard, Cancel };

// The message boxes and file dialogs of the window. Commands ask through
// this interface so that tests can answer without a modal loop; the
// program uses QtDialogs. Questions have Yes and No with Yes the default,
// the other boxes a single OK.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // true on Yes.
    virtual bool question(QWidget *parent, const QString &text) = 0;
    virtual void warning(QWidget *parent, const QString &text) = 0;
    virtual void information(QWidget *parent, const QString &text) = 0;
    virtual void error(QWidget *parent, const QString &text) = 0;
    // The chosen file's full path, empty when cancelled.
    virtual QString openFile(QWidget *parent, const FileDialogSetup &setup) = 0;
    virtual QString saveFile(QWidget *parent, const FileDialogSetup &setup) = 0;
    // Asks whether to save changes first: Save (the default), Discard or
    // Cancel (also Escape and closing the box).
    virtual quillmere::SaveAnswer askToSave(QWidget *parent, const QString &text) = 0;
    // Runs one of the window's own modal dialogs (the POI edit and the batch
    // rename) and returns its result code.
    virtual int execDialog(QDialog &dialog) = 0;
};

// "A|*.x;*.y|B|*.z" as Qt writes it: "A (*.x *.y);;B (*.z)". Blanks around
// a pattern are dropped.
QString QtFileFilter(const QString &filter);

} // namespace quillmere
