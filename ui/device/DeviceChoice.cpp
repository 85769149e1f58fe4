/*
 * Offers the map folders of the devices found as rows of one combo box and keeps the no-device
 * hint in step with them. refresh() searches and stores the devices; fill() turns the stored
 * devices into rows and emits changed() once, when box and hint are both up to date. retranslate()
 * also ends in fill(), without a new search. DeviceSaveDialog answers changed() with
 * fitToContents(), since the hint coming or going alters the height needed.
 */
#include "ui/device/DeviceChoice.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <algorithm>

namespace quillmere {

DeviceChoice::DeviceChoice(QDialog &dialog)
    : QObject(&dialog), dialog_(dialog), label_(new QLabel(&dialog)), box_(new QComboBox(&dialog)),
      refresh_(new QPushButton(&dialog)), noDevice_(new QLabel(&dialog))
{
    noDevice_->setWordWrap(true);
    box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label_->setBuddy(box_);
    connect(refresh_, &QPushButton::clicked, this, &DeviceChoice::refresh);
    connect(box_, &QComboBox::currentIndexChanged, this, &DeviceChoice::changed);
}

void DeviceChoice::place(QGridLayout &grid, int row)
{
    grid.addWidget(label_, row, 0);
    auto *line = new QHBoxLayout;
    line->addWidget(box_, 1);
    line->addWidget(refresh_);
    grid.addLayout(line, row, 1);
    grid.addWidget(noDevice_, row + 1, 1);
}

void DeviceChoice::retranslate()
{
    label_->setText(tr("&Device:"));
    refresh_->setText(tr("&Refresh"));
    noDevice_->setText(tr("No device found") + u"\n"_qs +
                       tr("Connect the device by USB and refresh. Newer devices that sync only through MyDrive "
                          "do not appear as a drive: save the list as a file and import it on the MyDrive web "
                          "site instead."));
    fill();
}

void DeviceChoice::refresh()
{
    devices_ = findDevices();
    fill();
}

void DeviceChoice::fill()
{
    const int kept = box_->currentIndex();
    {
        // Clearing and refilling would emit currentIndexChanged, and so changed(), with the box
        // half filled; listeners get the one signal at the end instead.
        const QSignalBlocker quiet(box_);
        box_->clear();
        for (const TomTomDevice &device : devices_)
            for (const QString &map : device.mapFolders)
                box_->addItem(
                    tr("%1 (map %2)").arg(QDir::toNativeSeparators(device.root), QFileInfo(map).fileName()), map);
        // The row is kept by its number. After retranslate() the rows come from the same devices_,
        // so it is the same folder; if row 2 was chosen and two rows are left, the box stays on
        // row 0.
        if (kept >= 0 && kept < box_->count())
            box_->setCurrentIndex(kept);
    }
    const bool none = box_->count() == 0;
    box_->setEnabled(!none);
    noDevice_->setVisible(none);
    emit changed();
}

int DeviceChoice::count() const { return box_->count(); }

// isHidden() and not isVisible(): the latter is false for every control until the dialog itself is
// shown.
bool DeviceChoice::noDeviceShown() const { return !noDevice_->isHidden(); }

QString DeviceChoice::mapFolder() const { return box_->currentData().toString(); }

QString nativePathLines(const QStringList &paths)
{
    QStringList native;
    for (const QString &path : paths)
        native << QDir::toNativeSeparators(path);
    return native.join(u'\n');
}

void fitToContents(QDialog &dialog, QLabel &wrapping)
{
    // A few pixels of width decide whether the German hint takes four
    // lines or five: the hint is never cut, and no gap stays where it was.
    if (!dialog.isVisible())
        return;
    QLayout *box = dialog.layout();
    const auto fit = [&] {
        box->activate();
        const int width = std::max(dialog.width(), dialog.minimumWidth());
        const int height =
            box->hasHeightForWidth() ? box->totalHeightForWidth(width) : box->totalSizeHint().height();
        dialog.setMinimumHeight(height);
        dialog.resize(width, height);
        // Lays the contents out at once, so that the label's width and height read below are the
        // current ones.
        box->setGeometry(dialog.rect());
    };
    // Drops the minimum of an earlier call, or the dialog could not shrink again.
    wrapping.setMinimumHeight(0);
    fit();
    if (!wrapping.isHidden()) {
        const int needed = wrapping.heightForWidth(wrapping.width());
        if (needed > wrapping.height()) {
            wrapping.setMinimumHeight(needed);
            fit();
        }
    }
}

} // namespace quillmere
