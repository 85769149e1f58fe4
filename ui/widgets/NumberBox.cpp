#include "ui/widgets/NumberBox.h"

#include <QLocale>

#include <algorithm>

namespace quillmere {

NumberBox::NumberBox(double minimum, double maximum, int decimals, QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(decimals);
    setRange(minimum, maximum);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setKeyboardTracking(false);
}

bool NumberBox::parse(const QString &input, double *value) const
{
    QString t = input;
    if (!prefix().isEmpty() && t.startsWith(prefix()))
        t.remove(0, prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    t = t.trimmed();
    bool ok = false;
    double v = locale().toDouble(t, &ok);
    if (!ok) {
        // Without group separators and with either decimal mark.
        v = QLocale::c().toDouble(QString(t).replace(u',', u'.'), &ok);
    }
    if (ok)
        *value = v;
    return ok;
}

QValidator::State NumberBox::validate(QString &input, int &pos) const
{
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    double v = 0;
    // Out of range but a number: let it stand until fixup clamps it.
    if (state == QValidator::Invalid && parse(input, &v))
        return QValidator::Intermediate;
    return state;
}

void NumberBox::fixup(QString &input) const
{
    double v = 0;
    if (parse(input, &v) && (v < minimum() || v > maximum())) {
        input = textFromValue(std::clamp(v, minimum(), maximum()));
        return;
    }
    QDoubleSpinBox::fixup(input);
}

} // namespace quillmere
