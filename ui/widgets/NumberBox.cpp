#include "ui/widgets/NumberBox.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace quillmere {

namespace {
// Digits with at most one decimal mark, either "." or ",", and an optional
// sign; nothing else (no group separators, no exponent).
const QRegularExpression &plainNumber()
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)$"));
    return re;
}
} // namespace

NumberBox::NumberBox(double minimum, double maximum, int decimals, QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(decimals);
    setRange(minimum, maximum);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setKeyboardTracking(false);
    normalPalette_ = palette();
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { setRefused(false); });
}

bool NumberBox::parse(const QString &input, double *value) const
{
    QString t = input;
    if (!prefix().isEmpty() && t.startsWith(prefix()))
        t.remove(0, prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    t = t.trimmed();
    if (!plainNumber().match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t.replace(u',', u'.'), &ok);
    if (ok)
        *value = v;
    return ok;
}

QValidator::State NumberBox::validate(QString &input, int &) const
{
    double v = 0;
    if (parse(input, &v))
        return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    // Not a number (yet): the text stays as typed, so that what the user
    // meant is refused whole when the box takes it, rather than cut to a
    // different number keystroke by keystroke ("1.234,5" would stop at
    // "1.234").
    return QValidator::Intermediate;
}

void NumberBox::fixup(QString &input) const
{
    double v = 0;
    if (parse(input, &v)) {
        input = textFromValue(std::clamp(v, minimum(), maximum()));
        return;
    }
    // Qt calls fixup() when it takes text that does not validate; without
    // a number the spin box would set its minimum or 0. The old value
    // comes back instead, and the box says so.
    input = textFromValue(value());
    auto *self = const_cast<NumberBox *>(this);
    self->setRefused(true);
    self->newRefusal_ = true;
    QApplication::beep();
}

double NumberBox::valueFromText(const QString &text) const
{
    double v = 0;
    if (!parse(text, &v))
        return value();
    return std::clamp(v, minimum(), maximum());
}

QString NumberBox::refusedText() const
{
    return tr("Not a number. Use a point or a comma as the decimal mark, without thousands separators.");
}

void NumberBox::setRefused(bool refused)
{
    if (refused == refused_)
        return;
    refused_ = refused;
    if (refused) {
        QPalette tinted = normalPalette_;
        tinted.setColor(QPalette::Base, QColor(0xff, 0xd7, 0xd7));
        setPalette(tinted);
        setToolTip(refusedText());
    } else {
        setPalette(normalPalette_);
        setToolTip(QString());
    }
}

void NumberBox::hideEvent(QHideEvent *event)
{
    // A dialog that is shown again starts with a clean box.
    setRefused(false);
    QDoubleSpinBox::hideEvent(event);
}

void NumberBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && refused_)
        setToolTip(refusedText());
    QDoubleSpinBox::changeEvent(event);
}

} // namespace quillmere
