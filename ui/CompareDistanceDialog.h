#pragma once

#include "core/CompareLists.h"
#include "ui/widgets/MetresDialog.h"

#include <QString>

namespace quillmere {

// Asks for the distance of "Also treat places within N m as present": a
// whole number of metres, 0 (off) to kMaxCompareMetres. The window keeps
// the answer until it closes; every start compares without it.
class CompareDistanceDialog : public MetresDialog {
    Q_OBJECT

public:
    explicit CompareDistanceDialog(int metres = 0, QWidget *parent = nullptr);

    // The tool tip of the left counter after a compare: how many
    // favourites each step found.
    static QString foundToolTip(const CompareCounts &counts);

protected:
    void retranslate() override;
};

} // namespace quillmere
