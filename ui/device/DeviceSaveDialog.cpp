/*
 * Saves a POI list to the chosen map folder, either as one category or as one per layer of its
 * file. offerLayers() prepares the layer rows and decides whether the per-layer choice is open;
 * save() then takes saveOne() or savePerLayer() by the check box. Both ask before replacing,
 * collect the paths in written_ and leftovers_, and end in tellWritten(), which alone accepts the
 * dialog. A refusal or an error leaves it open for another try.
 */
#include "ui/device/DeviceSaveDialog.h"

#include "core/device/CategoryIcon.h"
#include "core/device/CategoryName.h"
#include "core/device/CategorySave.h"
#include "core/QuillmereError.h"
#include "core/TOptions.h"
#include "icon/CategoryImage.h"
#include "ui/Dialogs.h"
#include "ui/device/DeviceChoice.h"
#include "ui/device/IconChoice.h"
#include "ui/widgets/WholeTitle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

DeviceSaveDialog::DeviceSaveDialog(const PoiList &list, const QString &listFileName, Dialogs &dialogs,
                                   QWidget *parent)
    : QDialog(parent), list_(list), dialogs_(dialogs), devices_(new DeviceChoice(*this)),
      nameLabel_(new QLabel(this)), name_(new QLineEdit(categoryNameForFile(listFileName), this)),
      iconLabel_(new QLabel(this)), icons_(new IconChoice(dialogs, *this)), perLayer_(new QCheckBox(this)),
      layerView_(new QTreeWidget(this)), buttons_(new QDialogButtonBox(QDialogButtonBox::Cancel, this)),
      saveButton_(nullptr)
{
    setObjectName(u"DeviceSaveDialog"_qs);
    // The button is made without a text, which retranslate() sets. It has to exist before the
    // first retranslate(), because refilling the devices leads to devicesChanged(), which enables
    // or disables it.
    saveButton_ = buttons_->addButton(QString(), QDialogButtonBox::AcceptRole);
    saveButton_->setDefault(true);
    nameLabel_->setBuddy(name_);
    iconLabel_->setBuddy(icons_->box());
    perLayer_->setObjectName(u"perLayer"_qs);
    layerView_->setObjectName(u"layerView"_qs);
    layerView_->setRootIsDecorated(false);
    layerView_->setColumnCount(2);
    layerView_->setIconSize(QSize(kCategoryIconSize, kCategoryIconSize));
    layerView_->setSelectionMode(QAbstractItemView::NoSelection);
    layerView_->header()->setStretchLastSection(false);
    layerView_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layerView_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    layerView_->hide();

    auto *grid = new QGridLayout;
    devices_->place(*grid, 0);
    grid->addWidget(nameLabel_, 2, 0);
    grid->addWidget(name_, 2, 1);
    grid->addWidget(iconLabel_, 3, 0);
    grid->addLayout(icons_->row(), 3, 1);
    grid->addWidget(perLayer_, 4, 1);
    grid->addWidget(layerView_, 5, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons_);

    // Connected before the calls at the end of the constructor, so that the first search already
    // sets the state of the Save button.
    connect(devices_, &DeviceChoice::changed, this, &DeviceSaveDialog::devicesChanged);
    connect(perLayer_, &QCheckBox::toggled, this, &DeviceSaveDialog::perLayerChanged);
    // Tied to save() and not to accept(): a wrong name, a refused question or a failed write must
    // not close the dialog.
    connect(saveButton_, &QPushButton::clicked, this, &DeviceSaveDialog::save);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setMinimumWidth(460);
    keepTitleWhole(*this);
    // No layers yet: this leaves the per-layer choice off until run() or another caller passes
    // some.
    offerLayers({}, false);
    retranslate();
    refresh();
}

QStringList DeviceSaveDialog::run(const PoiList &list, const QString &listFileName, Dialogs &dialogs,
                                  QWidget *parent, const QList<PoiLayer> &layers, bool listChanged)
{
    DeviceSaveDialog dialog(list, listFileName, dialogs, parent);
    dialog.offerLayers(layers, listChanged);
    dialogs.execDialog(dialog);
    // A message box over the dialog, closed just before the dialog, can
    // leave the focus with no window: the main window takes it back.
    if (parent)
        parent->activateWindow();
    // Not empty even after Cancel, if a per-layer save failed part way and had written some
    // categories by then.
    return dialog.written();
}

void DeviceSaveDialog::offerLayers(const QList<PoiLayer> &layers, bool listChanged)
{
    layers_.clear();
    listChanged_ = listChanged;
    // Counts only layers with POIs: sizes 5, 0 and 3 give two, so the file is layered; 5 and 0
    // give one, so it is not. Worked out for a changed list too, as the tool tip needs it to tell
    // the two reasons apart.
    layeredFile_ = std::count_if(layers.begin(), layers.end(),
                                 [](const PoiLayer &layer) { return !layer.records.isEmpty(); }) > 1;
    // The layers name the records as read: of a changed list, nothing.
    const QList<LayerCategory> categories =
        listChanged ? QList<LayerCategory>() : layerCategories(layers, list_.count(), name_->text());
    for (const LayerCategory &category : categories) {
        // A layer's picture that Qt cannot read gives the category no icon.
        const QImage picture =
            category.iconPicture.isEmpty() ? QImage() : QImage::fromData(category.iconPicture);
        layers_.append(LayerSave{category.name, category.records,
                                 picture.isNull() ? QByteArray() : categoryIconFromImage(picture)});
    }
    layerView_->clear();
    for (const LayerSave &layer : std::as_const(layers_)) {
        auto *row = new QTreeWidgetItem(layerView_, {layer.name, QString::number(layer.records.size())});
        row->setIcon(0, categoryIconOrBlank(layer.icon));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Unchecked before it is disabled: save() goes by the check mark alone, and the toggled signal
    // hides the layer view and gives the name and icon controls back.
    if (!perLayerOffered())
        perLayer_->setChecked(false);
    perLayer_->setEnabled(perLayerOffered());
    // The tool tip depends on the state just set, so the texts are set again.
    retranslate();
}

// layers_ is tested besides layeredFile_ because it holds the categories that would be written,
// and these come from layerCategories(), not one for one from the file's layers.
bool DeviceSaveDialog::perLayerOffered() const { return layeredFile_ && !listChanged_ && layers_.size() > 1; }

QString DeviceSaveDialog::perLayerToolTip() const { return perLayer_->toolTip(); }

// Asking for it while it is not offered unchecks the box, so a caller cannot get past the disabled
// control.
void DeviceSaveDialog::setPerLayer(bool on) { perLayer_->setChecked(on && perLayerOffered()); }

QStringList DeviceSaveDialog::layerRows() const
{
    QStringList out;
    for (const LayerSave &layer : layers_)
        out << layer.name + u'\t' + QString::number(layer.records.size()) + u'\t' +
                   (layer.icon.isEmpty() ? u"-"_qs : u"icon"_qs);
    return out;
}

void DeviceSaveDialog::retranslate()
{
    setWindowTitle(tr("Save to device"));
    devices_->retranslate();
    nameLabel_->setText(tr("&Category:"));
    iconLabel_->setText(tr("&Icon:"));
    icons_->retranslate();
    perLayer_->setText(tr("One category per &layer"));
    if (perLayerOffered())
        perLayer_->setToolTip(tr("Each layer of the file becomes a category of its own, named after the layer "
                                 "and with the layer's icon."));
    else if (layeredFile_ && listChanged_)
        perLayer_->setToolTip(tr("The list has changed since it was opened, so its layers no longer match it. "
                                 "Open the file again to save it as one category per layer."));
    else
        perLayer_->setToolTip(tr("Only a list opened from a file with several layers (the folders of a KML or "
                                 "KMZ file, a \"category\" column of a CSV file) can be saved as one category per "
                                 "layer."));
    layerView_->setHeaderLabels({tr("Category"), tr("POIs")});
    saveButton_->setText(tr("&Save"));
}

void DeviceSaveDialog::changeEvent(QEvent *event)
{
    // Qt sends this when a translator is installed or removed; the texts set in code do not change
    // by themselves.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void DeviceSaveDialog::refresh() { devices_->refresh(); }

void DeviceSaveDialog::devicesChanged()
{
    // Without a device there is no map folder to write to. The fit follows because the hint may
    // just have appeared or gone.
    saveButton_->setEnabled(devices_->count() > 0);
    fitToContents(*this, devices_->noDeviceHint());
}

void DeviceSaveDialog::perLayerChanged()
{
    // With one category per layer the names and icons come from the layers, so the controls for a
    // single one are turned off and the rows to be written are shown in their place.
    const bool on = perLayer_->isChecked();
    name_->setEnabled(!on);
    icons_->setEnabled(!on);
    layerView_->setVisible(on);
    fitToContents(*this, devices_->noDeviceHint());
}

int DeviceSaveDialog::deviceCount() const { return devices_->count(); }

bool DeviceSaveDialog::noDeviceShown() const { return devices_->noDeviceShown(); }

QString DeviceSaveDialog::categoryName() const { return name_->text(); }

void DeviceSaveDialog::setCategoryName(const QString &name) { name_->setText(name); }

QStringList DeviceSaveDialog::iconChoices() const { return icons_->choices(); }

bool DeviceSaveDialog::selectIcon(const QString &choice) { return icons_->select(choice); }

void DeviceSaveDialog::choosePicture() { icons_->choosePicture(); }

void DeviceSaveDialog::save()
{
    // save() can be called without the button, so a missing folder is caught here as well as by
    // the disabled button.
    const QString mapFolder = devices_->mapFolder();
    if (mapFolder.isEmpty())
        return;
    if (perLayer_->isChecked())
        savePerLayer(mapFolder);
    else
        saveOne(mapFolder);
}

void DeviceSaveDialog::saveOne(const QString &mapFolder)
{
    CategorySave what;
    what.mapFolder = mapFolder;
    what.name = name_->text();
    what.noExtEntries = TOptions{}.NoExtEntries;
    // The name is checked before the device is searched for it, and the focus goes back to the
    // field to be corrected.
    if (const QString problem = categoryNameProblem(what.name); !problem.isEmpty()) {
        dialogs_.warning(this, problem);
        name_->setFocus();
        return;
    }
    if (const QString existing = existingCategory(mapFolder, what.name); !existing.isEmpty()) {
        if (!dialogs_.question(this, tr("The category \"%1\" exists on the device already:\n%2\nReplace it?")
                                         .arg(what.name, QDir::toNativeSeparators(existing))))
            return;
        // Set only after a yes; a no has returned above with nothing written and the dialog still
        // open.
        what.replace = true;
    }
    try {
        // Inside the try because chosen() converts a picked picture from its file again, which can
        // throw as the save itself can.
        what.icon = icons_->chosen();
        const CategorySaved saved = saveCategory(list_, what);
        written_ = saved.written;
        leftovers_ = saved.leftovers;
    } catch (const QuillmereError &e) {
        dialogs_.error(this, e.message());
        return;
    }
    tellWritten();
}

void DeviceSaveDialog::savePerLayer(const QString &mapFolder)
{
    // All clashes are gathered first and asked about in one question, so that a no comes before
    // anything is written.
    QStringList existing;
    for (const LayerSave &layer : std::as_const(layers_))
        if (const QString found = existingCategory(mapFolder, layer.name); !found.isEmpty())
            existing << found;
    if (!existing.isEmpty() &&
        !dialogs_.question(this, tr("These categories exist on the device already:\n%1\nReplace them?")
                                     .arg(nativePathLines(existing))))
        return;
    // Cleared only once the save goes ahead: a no above keeps the paths of an earlier try that
    // failed part way, and run() still returns them.
    written_.clear();
    leftovers_.clear();
    for (const LayerSave &layer : std::as_const(layers_)) {
        // The record numbers are positions in list_, which is why a changed list gets no layers:
        // after a removal, number 7 could be another POI. Each layer's POIs are copied into a list
        // of their own in the order the layer names them.
        PoiList part;
        part.reserve(layer.records.size());
        for (const quint32 record : layer.records) {
            const PoiRef poi = list_.at(record);
            part.append(poi.name, poi.id, poi.lon, poi.lat);
        }
        CategorySave what;
        what.mapFolder = mapFolder;
        what.name = layer.name;
        what.icon = layer.icon;
        // One yes covers the whole save: if one of three categories exists, all three are saved
        // with replace set.
        what.replace = !existing.isEmpty();
        what.noExtEntries = TOptions{}.NoExtEntries;
        try {
            const CategorySaved saved = saveCategory(part, what);
            written_ += saved.written;
            leftovers_ += saved.leftovers;
        } catch (const QuillmereError &e) {
            // What the layers before this one put onto the device stays.
            QString text = e.message();
            // The first failure ends the save and later layers are not tried. The message lists
            // what was written so far, so the user knows the state of the device.
            if (!written_.isEmpty())
                text += u"\n\n"_qs + tr("Written to the device before that:\n%1").arg(nativePathLines(written_));
            dialogs_.error(this, text);
            return;
        }
    }
    tellWritten();
}

void DeviceSaveDialog::tellWritten()
{
    // Reached only when every save went through. The message comes before accept(), so it still
    // appears over the open dialog.
    QString text = tr("Written to the device:\n%1").arg(nativePathLines(written_));
    if (!leftovers_.isEmpty())
        text += u"\n\n"_qs +
                tr("Removed, left by an earlier save that was interrupted:\n%1").arg(nativePathLines(leftovers_));
    dialogs_.information(this, text);
    accept();
}

} // namespace quillmere
