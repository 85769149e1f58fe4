#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace quillmere { class NumberBox; }

// The single-POI edit dialog (EditPOI): name, longitude, latitude and ID of
// one POI. Created once after the main window and reused; it only holds the
// fields, TMain::EditCheckedPOIs fills and reads them back.
class TEditPOI : public QDialog {
    Q_OBJECT

public:
    // The caption comes from the parent's language table when it has one.
    explicit TEditPOI(QWidget *parent);

    QLabel *Label1;
    QLineEdit *eName;
    QLabel *Label2;
    quillmere::NumberBox *eLong;
    QLabel *Label3;
    quillmere::NumberBox *eLat;
    QLabel *Label4;
    QLineEdit *eID;
    QPushButton *bOK;
    QPushButton *bCancel;

    // Takes the numbers as typed; a number box that refuses its text keeps
    // the dialog open once, showing the old value and the refusal.
    void accept() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void retranslateUi();
};
