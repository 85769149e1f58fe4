#pragma once

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace quillmere {

class Dialogs;

// A device bitmap (CategoryIcon.h) as a picture for the window: magenta
// FF00FF shown as transparent. A null icon when it is no bitmap.
QIcon categoryIconPicture(const QByteArray &bmp);
// The same, or a transparent square of an icon's size where there is no
// bitmap: rows with an icon and rows without line up.
QIcon categoryIconOrBlank(const QByteArray &bmp);

// A built-in icon's name as the window shows it, in the user's language
// ("star": "Stern", "étoile"); the files and the CLI keep the name itself.
QString builtinIconTitle(const QString &name);

// The choice of a category's icon that the device dialogs share: a list of
// "None", the built-in icons and a chosen picture, and the "Picture..."
// button that asks for a picture file through `dialogs`.
class IconChoice : public QObject {
    Q_OBJECT

public:
    IconChoice(Dialogs &dialogs, QWidget &parent);

    // The list and the button side by side.
    QHBoxLayout *row() const { return row_; }
    QComboBox *box() const { return box_; }
    void retranslate();
    void setEnabled(bool on);

    // The rows' texts: "None", the built-in icons' titles, the picture's
    // file name.
    QStringList choices() const;
    // Selects a row by its text as choices() gives it, or a built-in icon
    // by its name ("star").
    bool select(const QString &choice);
    // As the "Picture..." button: asks for a file and selects it; a file
    // that is no picture is said and changes nothing.
    void choosePicture();
    // The chosen icon as a device bitmap, empty for "None". Throws
    // QuillmereError when the chosen picture cannot be read any more.
    QByteArray chosen() const;

private:
    Dialogs &dialogs_;
    QWidget &parent_;
    QString picture_; // the chosen picture file, empty for none
    QComboBox *box_;
    QPushButton *pictureButton_;
    QHBoxLayout *row_;
};

} // namespace quillmere
