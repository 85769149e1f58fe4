#pragma once

#include "ui/Dialogs.h"

#include <QCoreApplication>

namespace quillmere {

// The real dialogs: QMessageBox with the kind's title ("Warnung", "Fehler",
// "Informationen", "Bestätigen", passed through the control-text
// translation like every other control text) and QFileDialog.
class QtDialogs : public Dialogs {
    Q_DECLARE_TR_FUNCTIONS(quillmere::QtDialogs)

public:
    bool question(QWidget *parent, const QString &text) override;
    void warning(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    QString openFile(QWidget *parent, const FileDialogSetup &setup) override;
    QString saveFile(QWidget *parent, const FileDialogSetup &setup) override;
    quillmere::SaveAnswer askToSave(QWidget *parent, const QString &text) override;
    int execDialog(QDialog &dialog) override;
};

} // namespace quillmere
