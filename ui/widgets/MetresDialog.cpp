/*
 * Builds the widgets and their wiring with blank texts, which retranslate() fills in, and lets
 * callers read and set the number through the spin box.
 */
#include "ui/widgets/MetresDialog.h"

#include "ui/widgets/WholeTitle.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quillmere {

MetresDialog::MetresDialog(int maximum, int metres, QWidget *parent) : QDialog(parent)
{
    label_ = new QLabel;
    metres_ = new QSpinBox;
    metres_->setRange(0, maximum);
    // The range comes first, because a spin box starts out with 0 to 99 and would cut a value of
    // 500 to 99.
    metres_->setValue(metres);
    label_->setBuddy(metres_);
    note_ = new QLabel;
    note_->setWordWrap(true);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(label_);
    row->addWidget(metres_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(note_);
    layout->addWidget(buttons_);
    // Watches for title changes, so a title set later in retranslate() still widens the dialog.
    keepTitleWhole(*this);
}

int MetresDialog::metres() const { return metres_->value(); }

void MetresDialog::setMetres(int metres) { metres_->setValue(metres); }

void MetresDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

} // namespace quillmere
