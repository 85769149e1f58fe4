#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;
class QDialogButtonBox;

namespace quillmere {

// Asks for the distance of "Find places closer than N m".
class NearbyDialog : public QDialog {
    Q_OBJECT

public:
    explicit NearbyDialog(int metres = 25, QWidget *parent = nullptr);

    int metres() const;
    void setMetres(int metres);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *label_;
    QSpinBox *metres_;
    QLabel *note_;
    QDialogButtonBox *buttons_;
};

} // namespace quillmere
