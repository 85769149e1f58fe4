#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;
class QDialogButtonBox;

namespace quillmere {

// A dialog that asks for a whole number of metres: a label, a spin box, a
// note below and OK / Cancel. A subclass gives the texts in retranslate(),
// which runs again when the language changes.
class MetresDialog : public QDialog {
    Q_OBJECT

public:
    int metres() const;
    void setMetres(int metres);

protected:
    MetresDialog(int maximum, int metres, QWidget *parent);
    // Sets the title, label, suffix and note; a subclass's constructor
    // calls it once.
    virtual void retranslate() = 0;
    void changeEvent(QEvent *event) override;

    QLabel *label_;
    QSpinBox *metres_;
    QLabel *note_;
    QDialogButtonBox *buttons_;
};

} // namespace quillmere
