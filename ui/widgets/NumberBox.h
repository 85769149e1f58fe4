#pragma once

#include <QDoubleSpinBox>

#include <utility>

namespace quillmere {

// A number box that holds its value within its range: a value set or typed
// beyond a bound becomes that bound. (A plain QDoubleSpinBox refuses the
// keystroke instead, so "200" could not even be typed into a box that
// ends at 180.)
//
// In every language it takes "." and "," alike as the decimal mark and no
// group separators: in German "48.123" is 48.123, not 48123, and in
// English "9,95" is 9.95, not 995. Text that is no such number ("abc",
// "1.234,5", "1,234.5") is refused when the box takes its input (Return,
// leaving the box): the old value comes back and the box is shown
// refused - a tinted background and a tool tip - until the next keystroke.
class NumberBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    NumberBox(double minimum, double maximum, int decimals, QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    double valueFromText(const QString &text) const override;

    // The last input was refused and nothing has been typed since.
    bool isRefused() const { return refused_; }
    // Whether text was refused since the last call; for a dialog that
    // should not close on the very input that was refused.
    bool takeNewRefusal() { return std::exchange(newRefusal_, false); }

protected:
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The number in `input` (prefix, suffix and blanks removed), if any.
    bool parse(const QString &input, double *value) const;
    void setRefused(bool refused);
    QString refusedText() const;

    bool refused_ = false;
    bool newRefusal_ = false;
    QPalette normalPalette_;
};

} // namespace quillmere
