#include "ui/device/DeviceSaveDialog.h"

#include "core/device/CategoryIcon.h"
#include "core/device/CategoryName.h"
#include "core/device/CategorySave.h"
#include "core/QuillmereError.h"
#include "core/TOptions.h"
#include "icon/CategoryImage.h"
#include "ui/Dialogs.h"
#include "ui/widgets/WholeTitle.h"

#include <QComboBox>
#include <QLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

namespace {

// A device bitmap as a picture for the list: magenta shown as transparent.
QIcon iconPicture(const QByteArray &bmp)
{
    QImage image = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = 0;
    }
    return QIcon(QPixmap::fromImage(image));
}

constexpr int kNoIcon = 0; // row of "None"; the built-in icons follow

} // namespace

DeviceSaveDialog::DeviceSaveDialog(const PoiList &list, const QString &listFileName, Dialogs &dialogs,
                                   QWidget *parent)
    : QDialog(parent), list_(list), dialogs_(dialogs), deviceLabel_(new QLabel(this)),
      devicesBox_(new QComboBox(this)), refreshButton_(new QPushButton(this)), noDevice_(new QLabel(this)),
      nameLabel_(new QLabel(this)), name_(new QLineEdit(categoryNameForFile(listFileName), this)),
      iconLabel_(new QLabel(this)), icons_(new QComboBox(this)), pictureButton_(new QPushButton(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Cancel, this)), saveButton_(nullptr)
{
    setObjectName(u"DeviceSaveDialog"_qs);
    saveButton_ = buttons_->addButton(QString(), QDialogButtonBox::AcceptRole);
    saveButton_->setDefault(true);
    noDevice_->setWordWrap(true);
    devicesBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    icons_->setIconSize(QSize(kCategoryIconSize, kCategoryIconSize));
    deviceLabel_->setBuddy(devicesBox_);
    nameLabel_->setBuddy(name_);
    iconLabel_->setBuddy(icons_);

    icons_->addItem(QString());
    for (const QString &name : builtinIconNames())
        icons_->addItem(iconPicture(builtinIcon(name)), name);

    auto *grid = new QGridLayout;
    grid->addWidget(deviceLabel_, 0, 0);
    auto *deviceRow = new QHBoxLayout;
    deviceRow->addWidget(devicesBox_, 1);
    deviceRow->addWidget(refreshButton_);
    grid->addLayout(deviceRow, 0, 1);
    grid->addWidget(noDevice_, 1, 1);
    grid->addWidget(nameLabel_, 2, 0);
    grid->addWidget(name_, 2, 1);
    grid->addWidget(iconLabel_, 3, 0);
    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(icons_, 1);
    iconRow->addWidget(pictureButton_);
    grid->addLayout(iconRow, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons_);

    connect(refreshButton_, &QPushButton::clicked, this, &DeviceSaveDialog::refresh);
    connect(pictureButton_, &QPushButton::clicked, this, &DeviceSaveDialog::choosePicture);
    connect(saveButton_, &QPushButton::clicked, this, &DeviceSaveDialog::save);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setMinimumWidth(460);
    keepTitleWhole(*this);
    retranslate();
    refresh();
}

QStringList DeviceSaveDialog::run(const PoiList &list, const QString &listFileName, Dialogs &dialogs,
                                  QWidget *parent)
{
    DeviceSaveDialog dialog(list, listFileName, dialogs, parent);
    dialogs.execDialog(dialog);
    // A message box over the dialog, closed just before the dialog, can
    // leave the focus with no window: the main window takes it back.
    if (parent)
        parent->activateWindow();
    return dialog.written();
}

void DeviceSaveDialog::retranslate()
{
    setWindowTitle(tr("Save to device"));
    deviceLabel_->setText(tr("&Device:"));
    refreshButton_->setText(tr("&Refresh"));
    noDevice_->setText(tr("No device found") + u"\n"_qs +
                       tr("Connect the device by USB and refresh. Newer devices that sync only through MyDrive "
                          "do not appear as a drive: save the list as a file and import it on the MyDrive web "
                          "site instead."));
    nameLabel_->setText(tr("&Category:"));
    iconLabel_->setText(tr("&Icon:"));
    icons_->setItemText(kNoIcon, tr("None"));
    pictureButton_->setText(tr("&Picture..."));
    saveButton_->setText(tr("&Save"));
    fillDevices();
}

void DeviceSaveDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void DeviceSaveDialog::refresh()
{
    devices_ = findDevices();
    fillDevices();
}

void DeviceSaveDialog::fillDevices()
{
    const int kept = devicesBox_->currentIndex();
    devicesBox_->clear();
    for (const TomTomDevice &device : devices_)
        for (const QString &map : device.mapFolders)
            devicesBox_->addItem(tr("%1 (map %2)").arg(QDir::toNativeSeparators(device.root),
                                                       QFileInfo(map).fileName()),
                                 map);
    if (kept >= 0 && kept < devicesBox_->count())
        devicesBox_->setCurrentIndex(kept);
    const bool none = devicesBox_->count() == 0;
    devicesBox_->setEnabled(!none);
    noDevice_->setVisible(none);
    saveButton_->setEnabled(!none);
    fitContents();
}

void DeviceSaveDialog::fitContents()
{
    // The hint about newer devices wraps: its height depends on the width
    // its column gets, which the grid foresees only roughly (a few pixels
    // decide whether the German text takes four lines or five). So the
    // dialog is laid out, the hint told the height it then needs, and the
    // dialog given the height that all of it needs: the hint is never cut,
    // and no gap stays where it was. Showing the dialog fits it the first
    // time.
    if (!isVisible())
        return;
    QLayout *box = layout();
    const auto fit = [&] {
        box->activate();
        const int width = std::max(this->width(), minimumWidth());
        const int height =
            box->hasHeightForWidth() ? box->totalHeightForWidth(width) : box->totalSizeHint().height();
        setMinimumHeight(height);
        resize(width, height);
        box->setGeometry(rect());
    };
    noDevice_->setMinimumHeight(0);
    fit();
    if (!noDevice_->isHidden()) {
        const int needed = noDevice_->heightForWidth(noDevice_->width());
        if (needed > noDevice_->height()) {
            noDevice_->setMinimumHeight(needed);
            fit();
        }
    }
}

int DeviceSaveDialog::deviceCount() const { return devicesBox_->count(); }

bool DeviceSaveDialog::noDeviceShown() const { return !noDevice_->isHidden(); }

QString DeviceSaveDialog::categoryName() const { return name_->text(); }

void DeviceSaveDialog::setCategoryName(const QString &name) { name_->setText(name); }

QStringList DeviceSaveDialog::iconChoices() const
{
    QStringList out;
    for (int i = 0; i < icons_->count(); ++i)
        out << icons_->itemText(i);
    return out;
}

bool DeviceSaveDialog::selectIcon(const QString &choice)
{
    const int at = icons_->findText(choice);
    if (at >= 0)
        icons_->setCurrentIndex(at);
    return at >= 0;
}

void DeviceSaveDialog::choosePicture()
{
    const QString file = dialogs_.openFile(
        this, {tr("Icon picture"), tr("Pictures|*.png;*.jpg;*.jpeg;*.svg;*.bmp|All files|*"), {}, {}, picture_});
    if (file.isEmpty())
        return;
    QByteArray bmp;
    try {
        bmp = categoryIconFromFile(file);
    } catch (const QuillmereError &e) {
        dialogs_.error(this, e.message());
        return;
    }
    picture_ = file;
    // One row for the chosen picture, after the built-in ones.
    const int row = 1 + int(builtinIconNames().size());
    if (icons_->count() <= row)
        icons_->addItem(QString());
    icons_->setItemIcon(row, iconPicture(bmp));
    icons_->setItemText(row, QFileInfo(file).fileName());
    icons_->setCurrentIndex(row);
}

QByteArray DeviceSaveDialog::chosenIcon()
{
    const int row = icons_->currentIndex();
    if (row <= kNoIcon)
        return {};
    if (row <= builtinIconNames().size())
        return builtinIcon(builtinIconNames().at(row - 1));
    return categoryIconFromFile(picture_);
}

void DeviceSaveDialog::save()
{
    const QString mapFolder = devicesBox_->currentData().toString();
    if (mapFolder.isEmpty())
        return;
    CategorySave what;
    what.mapFolder = mapFolder;
    what.name = name_->text();
    what.noExtEntries = TOptions{}.NoExtEntries;
    if (const QString problem = categoryNameProblem(what.name); !problem.isEmpty()) {
        dialogs_.warning(this, problem);
        name_->setFocus();
        return;
    }
    if (const QString existing = existingCategory(mapFolder, what.name); !existing.isEmpty()) {
        if (!dialogs_.question(this, tr("The category \"%1\" exists on the device already:\n%2\nReplace it?")
                                         .arg(what.name, QDir::toNativeSeparators(existing))))
            return;
        what.replace = true;
    }
    try {
        what.icon = chosenIcon();
        const CategorySaved saved = saveCategory(list_, what);
        written_ = saved.written;
        leftovers_ = saved.leftovers;
    } catch (const QuillmereError &e) {
        dialogs_.error(this, e.message());
        return;
    }
    const auto shown = [](const QStringList &paths) {
        QStringList native;
        for (const QString &path : paths)
            native << QDir::toNativeSeparators(path);
        return native.join(u'\n');
    };
    QString text = tr("Written to the device:\n%1").arg(shown(written_));
    if (!leftovers_.isEmpty())
        text += u"\n\n"_qs + tr("Removed, left by an earlier save that was interrupted:\n%1").arg(shown(leftovers_));
    dialogs_.information(this, text);
    accept();
}

} // namespace quillmere
