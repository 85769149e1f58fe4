/*
 * Sets the wording of a distance dialog whose limit, starting value and widgets come from
 * MetresDialog.
 */
#include "ui/map/NearbyDialog.h"

#include <QLabel>
#include <QSpinBox>

namespace quillmere {

NearbyDialog::NearbyDialog(int metres, QWidget *parent) : MetresDialog(1000000, metres, parent)
{
    // A virtual call from the base constructor would not reach this override.
    retranslate();
}

void NearbyDialog::retranslate()
{
    setWindowTitle(tr("Find places closer than N m"));
    label_->setText(tr("&Distance:"));
    metres_->setSuffix(tr(" m"));
    note_->setText(tr("Checks exactly the places of the chosen side that have another place within this distance."));
}

} // namespace quillmere
