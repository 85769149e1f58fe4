#pragma once

#include <QDoubleSpinBox>

namespace quillmere {

// A number box that holds its value within its range: a value set or typed
// beyond a bound becomes that bound. (A plain QDoubleSpinBox refuses the
// keystroke instead, so "200" could not even be typed into a box that
// ends at 180.)
class NumberBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    NumberBox(double minimum, double maximum, int decimals, QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    // The number in `input` (prefix, suffix and blanks removed), if any.
    bool parse(const QString &input, double *value) const;
};

} // namespace quillmere
