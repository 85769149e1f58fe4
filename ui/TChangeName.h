#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
namespace quillmere {
class ListSession;
class RenamePreviewModel;
} // namespace quillmere

// The batch name change (ChangeName): a template in which "*" stands for a
// POI's current name, a live preview of the new names of the checked POIs
// of the right list, and OK to rename them. Created anew for each use.
//
// The preview (mErg) is a read-only view over a model that formats a line
// only when it is shown: opening the dialog and each keystroke cost about
// the same for ten checked rows as for a million.
class TChangeName : public QDialog {
    Q_OBJECT

public:
    // Renames through the session; the caption comes from the parent's
    // language table when it has one.
    TChangeName(quillmere::ListSession &session, QWidget *parent);

    QLabel *lHead;
    QLineEdit *eTranslate;
    QTableView *mErg;
    QWidget *pButtons;
    QPushButton *bOk;
    QPushButton *bCancel;

    void eTranslateChange();
    void bOkClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void retranslateUi();

    quillmere::ListSession &session_;
    // The checked rows in display order, collected once: the dialog is
    // modal, so they cannot change while it is open. A child of the dialog;
    // nullptr without a list.
    quillmere::RenamePreviewModel *preview_ = nullptr;
};
