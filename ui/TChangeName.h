#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TMain;

// The batch name change (ChangeName): a template in which "*" stands for a
// POI's current name, a live preview of the new names of the checked POIs
// of the right list, and OK to rename them. Created anew for each use.
class TChangeName : public QDialog {
    Q_OBJECT

public:
    explicit TChangeName(TMain *main);

    QLabel *lHead;
    QLineEdit *eTranslate;
    QPlainTextEdit *mErg;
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

    TMain *main_;
    // The tags of the checked rows in display order. The dialog is modal, so
    // the set cannot change while it is open; collecting it once keeps each
    // keystroke's preview to one pass over the checked rows.
    std::vector<qint32> checkedTags_;
};
