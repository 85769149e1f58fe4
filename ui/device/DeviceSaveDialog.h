#pragma once

#include "core/device/TomTomDevice.h"
#include "core/PoiList.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillmere {

class Dialogs;

// "Save to device...": puts a POI list onto a TomTom device as a category,
// NAME.ov2 (indexed) in the map folder with NAME.bmp as its icon. Lists the
// devices found (Refresh seeks again), or "No device found" with a word on
// newer devices that sync only through MyDrive; asks the category name
// (the list's file name made ASCII-safe, editable) and the icon (none, a
// built-in one, or a picture file). Save checks the name, asks before
// replacing an existing category, writes each file atomically and says
// what it wrote; the dialog closes only once it has written. Questions,
// messages and the picture's file dialog go through `dialogs`, so tests
// answer them from a script.
class DeviceSaveDialog : public QDialog {
    Q_OBJECT

public:
    // `list` must outlive the dialog; `listFileName` gives the default name.
    DeviceSaveDialog(const PoiList &list, const QString &listFileName, Dialogs &dialogs, QWidget *parent = nullptr);

    // Runs the dialog through `dialogs` (execDialog); the paths written, the
    // .ov2 first, empty when nothing was written.
    static QStringList run(const PoiList &list, const QString &listFileName, Dialogs &dialogs,
                           QWidget *parent = nullptr);

    // Seeks the devices again (the Refresh button).
    void refresh();
    // The rows of the device list: one per map folder of each device.
    int deviceCount() const;
    bool noDeviceShown() const;
    QString categoryName() const;
    void setCategoryName(const QString &name);
    // The icon rows: "none", the built-in names, then a chosen picture.
    QStringList iconChoices() const;
    // Selects an icon row by its text as iconChoices() gives it.
    bool selectIcon(const QString &choice);
    // As the "Picture..." button: asks for a file and selects it.
    void choosePicture();
    // As the Save button.
    void save();
    QStringList written() const { return written_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void fillDevices();
    QByteArray chosenIcon();

    const PoiList &list_;
    Dialogs &dialogs_;
    QList<TomTomDevice> devices_;
    QString picture_; // the chosen picture file, empty for none
    void fitContents();

    QStringList written_;
    QStringList leftovers_; // temporary files of interrupted saves, removed by the last save

    QLabel *deviceLabel_;
    QComboBox *devicesBox_;
    QPushButton *refreshButton_;
    QLabel *noDevice_;
    QLabel *nameLabel_;
    QLineEdit *name_;
    QLabel *iconLabel_;
    QComboBox *icons_;
    QPushButton *pictureButton_;
    QDialogButtonBox *buttons_;
    QPushButton *saveButton_;
};

} // namespace quillmere
