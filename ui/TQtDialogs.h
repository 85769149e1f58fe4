#pragma once

#include "TDialogs.h"

#include <QCoreApplication>

// The real dialogs: QMessageBox with the kind's title ("Warnung", "Fehler",
// "Informationen", "Bestätigen", passed through the control-text
// translation like every other control text) and QFileDialog.
class TQtDialogs : public TDialogs {
    Q_DECLARE_TR_FUNCTIONS(TQtDialogs)

public:
    bool question(QWidget *parent, const QString &text) override;
    void warning(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    QString openFile(QWidget *parent, const TFileDialogSetup &setup) override;
    QString saveFile(QWidget *parent, const TFileDialogSetup &setup) override;
    int execDialog(QDialog &dialog) override;
};
