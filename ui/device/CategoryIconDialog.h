#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;

namespace quillmere {

class Dialogs;
class IconChoice;

// "Change icon" of a category on the device: shows the icon it has now and
// offers what "Save to device" offers (none, a built-in icon, a picture
// file). The caller writes the choice.
class CategoryIconDialog : public QDialog {
    Q_OBJECT

public:
    // `current` is the category's bitmap now, empty when it has none.
    CategoryIconDialog(const QString &category, const QByteArray &current, Dialogs &dialogs,
                       QWidget *parent = nullptr);

    IconChoice &icons() const { return *icons_; }

private:
    QLabel *nowLabel_;
    QLabel *now_;
    QLabel *iconLabel_;
    IconChoice *icons_;
};

} // namespace quillmere
