/*
 * Gives the shared metres dialog its upper limit and the texts that turn it into the question how
 * near a place must be to count as present.
 */
#include "ui/CompareDistanceDialog.h"

#include <QLabel>
#include <QSpinBox>

namespace quillmere {

CompareDistanceDialog::CompareDistanceDialog(int metres, QWidget *parent)
    : MetresDialog(kMaxCompareMetres, metres, parent)
{
    // Called from here because a virtual call in the base constructor would not yet reach this
    // class's override.
    retranslate();
}

QString CompareDistanceDialog::foundToolTip(const CompareCounts &counts)
{
    return tr("Found by ID: %1, by name: %2, by distance: %3").arg(counts.byId).arg(counts.byName).arg(counts.byDistance);
}

void CompareDistanceDialog::retranslate()
{
    setWindowTitle(tr("Also treat places within N m as present"));
    label_->setText(tr("&Distance:"));
    metres_->setSuffix(tr(" m"));
    metres_->setSpecialValueText(tr("off"));
    note_->setText(tr("A favourite also counts as present when the POI list has a place within this distance "
                      "and none with its ID or name. The distance is kept until the program ends."));
}

} // namespace quillmere
