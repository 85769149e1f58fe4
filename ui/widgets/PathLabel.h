#pragma once

#include <QLabel>

namespace quillmere {

// The path labels lOpen and lPOI. text() is the full path (the commands
// read it back as the file name); a path wider than the label is drawn
// with "..." in the middle, keeping the file name visible, and the whole
// path shows as a tool tip.
class PathLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quillmere
