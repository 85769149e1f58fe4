#pragma once

#include "ui/widgets/MetresDialog.h"

namespace quillmere {

// Asks for the distance of "Find places closer than N m".
class NearbyDialog : public MetresDialog {
    Q_OBJECT

public:
    explicit NearbyDialog(int metres = 25, QWidget *parent = nullptr);

protected:
    void retranslate() override;
};

} // namespace quillmere
