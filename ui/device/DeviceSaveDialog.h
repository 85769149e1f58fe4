#pragma once

#include "core/formats/PoiLayers.h"
#include "core/PoiList.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace quillmere {

class DeviceChoice;
class Dialogs;
class IconChoice;

// "Save to device...": puts a POI list onto a TomTom device as a category,
// NAME.ov2 (indexed) in the map folder with NAME.bmp as its icon. Lists the
// devices found (Refresh seeks again), or "No device found" with a word on
// newer devices that sync only through MyDrive; asks the category name
// (the list's file name made ASCII-safe, editable) and the icon (none, a
// built-in one, or a picture file). A list read from a file with several
// layers, and unchanged since, may go as one category per layer instead,
// each named after its layer and with its layer's icon, shown before they
// are written. Save checks the name, asks before replacing an existing
// category, writes each file atomically and says what it wrote; the dialog
// closes only once it has written. Questions, messages and the picture's
// file dialog go through `dialogs`, so tests answer them from a script.
class DeviceSaveDialog : public QDialog {
    Q_OBJECT

public:
    // `list` must outlive the dialog; `listFileName` gives the default name.
    DeviceSaveDialog(const PoiList &list, const QString &listFileName, Dialogs &dialogs, QWidget *parent = nullptr);

    // Runs the dialog through `dialogs` (execDialog), offering `layers` as
    // offerLayers does; the paths written, the .ov2 first, empty when
    // nothing was written.
    static QStringList run(const PoiList &list, const QString &listFileName, Dialogs &dialogs,
                           QWidget *parent = nullptr, const QList<PoiLayer> &layers = {}, bool listChanged = false);

    // The layers of the file the list was read from: "One category per
    // layer" is offered when they make more than one category and the list
    // has not changed since it was read (its records are still the ones the
    // layers name); otherwise the choice is off and its tool tip says why.
    void offerLayers(const QList<PoiLayer> &layers, bool listChanged);

    // Seeks the devices again (the Refresh button).
    void refresh();
    // The rows of the device list: one per map folder of each device.
    int deviceCount() const;
    bool noDeviceShown() const;
    QString categoryName() const;
    void setCategoryName(const QString &name);
    // The icon rows: "None", the built-in icons' titles, then a chosen picture.
    QStringList iconChoices() const;
    // Selects an icon row by its text as iconChoices() gives it, or a
    // built-in icon by its name ("star").
    bool selectIcon(const QString &choice);
    // As the "Picture..." button: asks for a file and selects it.
    void choosePicture();
    // "One category per layer": whether it is offered, why not, and
    // choosing it.
    bool perLayerOffered() const;
    QString perLayerToolTip() const;
    void setPerLayer(bool on);
    // The categories one per layer writes, as shown: "NAME\tPOIS\tICON"
    // with ICON "icon" or "-".
    QStringList layerRows() const;
    // As the Save button.
    void save();
    QStringList written() const { return written_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    // One category of a per-layer save: its name, records and icon bitmap.
    struct LayerSave {
        QString name;
        QList<quint32> records;
        QByteArray icon;
    };

    void retranslate();
    void devicesChanged();
    void perLayerChanged();
    void saveOne(const QString &mapFolder);
    void savePerLayer(const QString &mapFolder);
    void tellWritten();

    const PoiList &list_;
    Dialogs &dialogs_;
    QList<LayerSave> layers_;
    bool layeredFile_ = false; // the list's file has more than one layer with POIs
    bool listChanged_ = false;

    QStringList written_;
    QStringList leftovers_; // temporary files of interrupted saves, removed by the last save

    DeviceChoice *devices_;
    QLabel *nameLabel_;
    QLineEdit *name_;
    QLabel *iconLabel_;
    IconChoice *icons_;
    QCheckBox *perLayer_;
    QTreeWidget *layerView_;
    QDialogButtonBox *buttons_;
    QPushButton *saveButton_;
};

} // namespace quillmere
