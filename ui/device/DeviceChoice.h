#pragma once

#include "core/device/TomTomDevice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;

namespace quillmere {

// The choice of a device's map folder that the device dialogs share: the
// label "Device:", the list of the map folders of every device found,
// Refresh beside it (seeks again), and under it "No device found" with a
// word on newer devices that sync only through MyDrive. The dialog owns
// the controls; place() puts them into its grid.
class DeviceChoice : public QObject {
    Q_OBJECT

public:
    explicit DeviceChoice(QDialog &dialog);

    // Into rows `row` and `row` + 1 of a two-column grid.
    void place(QGridLayout &grid, int row);
    void retranslate();
    // Seeks the devices again and lists their map folders.
    void refresh();
    int count() const;
    bool noDeviceShown() const;
    // The chosen map folder, empty when there is none.
    QString mapFolder() const;
    // The hint shown when no device is found (it wraps).
    QLabel &noDeviceHint() const { return *noDevice_; }

signals:
    // The list was filled anew or another map folder was chosen (the
    // hint may have come or gone).
    void changed();

private:
    void fill();

    QDialog &dialog_;
    QList<TomTomDevice> devices_;
    QLabel *label_;
    QComboBox *box_;
    QPushButton *refresh_;
    QLabel *noDevice_;
};

// The paths one a line, as the system writes them: how the device dialogs
// name the files they wrote, found or will remove.
QString nativePathLines(const QStringList &paths);

// Fits `dialog` to the height its contents need at its width, `wrapping`
// (a label whose text wraps, often hidden) included: the grid foresees a
// wrapped text's height only roughly, so the dialog is laid out, the label
// told the height it then needs, and the dialog given the height all of it
// needs. Nothing happens before the dialog is shown; showing it fits it the
// first time.
void fitToContents(QDialog &dialog, QLabel &wrapping);

} // namespace quillmere
