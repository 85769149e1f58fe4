#include "ui/map/NearbyDialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quillmere {

NearbyDialog::NearbyDialog(int metres, QWidget *parent) : QDialog(parent)
{
    label_ = new QLabel;
    metres_ = new QSpinBox;
    metres_->setRange(0, 1000000);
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
    retranslate();
}

int NearbyDialog::metres() const { return metres_->value(); }

void NearbyDialog::setMetres(int metres) { metres_->setValue(metres); }

void NearbyDialog::retranslate()
{
    setWindowTitle(tr("Find places closer than N m"));
    label_->setText(tr("&Distance:"));
    metres_->setSuffix(tr(" m"));
    note_->setText(tr("Checks exactly the places of the chosen side that have another place within this distance."));
}

void NearbyDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

} // namespace quillmere
