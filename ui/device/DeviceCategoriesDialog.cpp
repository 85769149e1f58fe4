/*
 * Lists the categories in the map folder of the chosen device and runs commands on the selected
 * one. fill() reads the folder into categories_ and builds the table from it; a row keeps its
 * index there, by which selected() finds the entry again. Re-index, rename, icon change and
 * removal pass through onSelected(), which runs the change, fills the table anew and reports a
 * failure. Opening writes nothing: it leaves the path in toOpen_ and accepts the dialog.
 */
#include "ui/device/DeviceCategoriesDialog.h"

#include "core/device/CategoryIcon.h"
#include "core/device/CategoryName.h"
#include "core/QuillmereError.h"
#include "ui/Dialogs.h"
#include "ui/device/CategoryIconDialog.h"
#include "ui/device/DeviceChoice.h"
#include "ui/device/IconChoice.h"
#include "ui/widgets/WholeTitle.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace quillmere {

namespace {

// The order is that of the table columns, so header labels and row texts must be given in the same
// order. The Name column also carries the row's index and icon.
enum Column { Name, Pois, Index, Damage };

// Reads at most 1 << 20 = 1048576 bytes. An empty path or a file that cannot be opened gives an
// empty array, the same as a category without an icon.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
}

// Compares canonical paths, so links and spellings such as "/maps/./a.ov2" and "/maps/a.ov2" count
// as the same file. A file that does not exist has no canonical path and therefore matches
// nothing.
bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

DeviceCategoriesDialog::DeviceCategoriesDialog(Dialogs &dialogs, const OpenList &open, QWidget *parent)
    : QDialog(parent), dialogs_(dialogs), open_(open), devices_(new DeviceChoice(*this)),
      view_(new QTreeWidget(this)), openButton_(new QPushButton(this)), reindexButton_(new QPushButton(this)),
      renameButton_(new QPushButton(this)), iconButton_(new QPushButton(this)),
      removeButton_(new QPushButton(this)), buttons_(new QDialogButtonBox(QDialogButtonBox::Close, this))
{
    setObjectName(u"DeviceCategoriesDialog"_qs);
    view_->setObjectName(u"categories"_qs);
    view_->setRootIsDecorated(false);
    view_->setColumnCount(4);
    view_->setIconSize(QSize(kCategoryIconSize, kCategoryIconSize));
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setAllColumnsShowFocus(true);
    view_->header()->setStretchLastSection(true);
    view_->header()->setSectionResizeMode(Name, QHeaderView::ResizeToContents);
    view_->header()->setSectionResizeMode(Pois, QHeaderView::ResizeToContents);
    view_->header()->setSectionResizeMode(Index, QHeaderView::ResizeToContents);

    auto *grid = new QGridLayout;
    devices_->place(*grid, 0);
    auto *side = new QVBoxLayout;
    for (QPushButton *button : {openButton_, reindexButton_, renameButton_, iconButton_, removeButton_})
        side->addWidget(button);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    // The stretch of 1 gives extra width to the table, while the button column keeps its own.
    middle->addWidget(view_, 1);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons_);

    // The name is copied before fill() empties categories_, into which selected() points. A
    // category of that name on the newly chosen device is selected again.
    connect(devices_, &DeviceChoice::changed, this, [this] { fill(selected() ? selected()->name : QString()); });
    connect(view_, &QTreeWidget::itemSelectionChanged, this, &DeviceCategoriesDialog::selectionChanged);
    connect(view_, &QTreeWidget::itemActivated, this, &DeviceCategoriesDialog::openSelected);
    connect(openButton_, &QPushButton::clicked, this, &DeviceCategoriesDialog::openSelected);
    connect(reindexButton_, &QPushButton::clicked, this, &DeviceCategoriesDialog::reindexSelected);
    connect(renameButton_, &QPushButton::clicked, this, &DeviceCategoriesDialog::renameSelected);
    connect(iconButton_, &QPushButton::clicked, this, &DeviceCategoriesDialog::changeIconSelected);
    connect(removeButton_, &QPushButton::clicked, this, &DeviceCategoriesDialog::removeSelected);
    // The Close button has the reject role, so it arrives as rejected.
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    resize(640, 420);
    keepTitleWhole(*this);
    retranslate();
    // Comes last, when the connection to changed is in place, because that signal is what first
    // fills the table.
    refresh();
}

// Holds the fixed texts in one place, for the constructor as well as for a change of language
// while the dialog is open.
void DeviceCategoriesDialog::retranslate()
{
    setWindowTitle(tr("Categories on the device"));
    devices_->retranslate();
    view_->setHeaderLabels({tr("Category"), tr("POIs"), tr("Index"), tr("Damage")});
    openButton_->setText(tr("&Open"));
    openButton_->setToolTip(tr("Opens the category in the POI list; Save writes it back"));
    reindexButton_->setText(tr("Re-inde&x"));
    reindexButton_->setToolTip(tr("Writes the file anew with the index, so the device shows it faster"));
    renameButton_->setText(tr("Re&name..."));
    iconButton_->setText(tr("Change &icon..."));
    removeButton_->setText(tr("Re&move..."));
}

void DeviceCategoriesDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void DeviceCategoriesDialog::refresh() { devices_->refresh(); }

int DeviceCategoriesDialog::deviceCount() const { return devices_->count(); }

bool DeviceCategoriesDialog::noDeviceShown() const { return devices_->noDeviceShown(); }

// Rebuilds the table from the folder and selects the row named selectName, if there is one.
// Pointers obtained from selected() before this call are no longer valid after it.
void DeviceCategoriesDialog::fill(QString selectName)
{
    // Emptied first, so that without a device, or when reading fails, the table ends up empty
    // instead of showing the former folder.
    categories_.clear();
    const QString folder = devices_->mapFolder();
    if (!folder.isEmpty()) {
        try {
            categories_ = categoriesIn(folder);
        } catch (const QuillmereError &e) {
            dialogs_.error(this, e.message());
        }
    }
    // While the table is rebuilt, old rows would carry indexes into the new categories_. Signals
    // are held back for that time, and selectionChanged() is called once at the end instead.
    const QSignalBlocker quiet(view_);
    view_->clear();
    const QLocale locale;
    for (qsizetype i = 0; i < categories_.size(); ++i) {
        const DeviceCategory &c = categories_.at(i);
        auto *row = new QTreeWidgetItem(view_, {c.name, locale.toString(qlonglong(c.pois)),
                                                c.indexed ? tr("indexed") : tr("plain"), c.damage});
        // The index into categories_ stays right until the next fill(), which renews both the list
        // and the rows.
        row->setData(Name, Qt::UserRole, qlonglong(i));
        row->setIcon(Name, categoryIconOrBlank(fileBytes(c.iconPath)));
        row->setTextAlignment(Pois, Qt::AlignRight | Qt::AlignVCenter);
        QStringList files{c.filePath};
        if (!c.iconPath.isEmpty())
            files << c.iconPath;
        row->setToolTip(Name, nativePathLines(files));
        row->setToolTip(Damage, c.damage);
        if (!c.damage.isEmpty())
            row->setForeground(Damage, Qt::darkRed);
        // Case is ignored, so "hotels" finds "Hotels" again. Should several names match, the last
        // one stays selected.
        if (!selectName.isEmpty() && c.name.compare(selectName, Qt::CaseInsensitive) == 0)
            view_->setCurrentItem(row);
    }
    selectionChanged();
}

// All five commands need a selected category, so their buttons are switched together.
void DeviceCategoriesDialog::selectionChanged()
{
    const bool any = selected() != nullptr;
    for (QPushButton *button : {openButton_, reindexButton_, renameButton_, iconButton_, removeButton_})
        button->setEnabled(any);
}

// The pointer leads into categories_ and is good until the next fill(); code that refills must
// copy the entry first. Null means that no row is selected or its index is out of range.
const DeviceCategory *DeviceCategoriesDialog::selected() const
{
    const QList<QTreeWidgetItem *> rows = view_->selectedItems();
    if (rows.isEmpty())
        return nullptr;
    const qlonglong at = rows.constFirst()->data(Name, Qt::UserRole).toLongLong();
    return at >= 0 && at < categories_.size() ? &categories_.at(at) : nullptr;
}

// Gives the rows as tab-separated text from categories_, not from the table. The words are not
// translated, so the result does not depend on the language. A category with 12 POIs, an index and
// no icon reads "indexed" and "-" after its count.
QStringList DeviceCategoriesDialog::categoryRows() const
{
    QStringList out;
    for (const DeviceCategory &c : categories_)
        out << QStringList{c.name, QString::number(c.pois), c.indexed ? u"indexed"_qs : u"plain"_qs,
                           c.iconPath.isEmpty() ? u"-"_qs : u"icon"_qs, c.damage}
                   .join(u'\t');
    return out;
}

// Looks for the exact name, case included, unlike fill(). When it is not found, the selection
// stays as it was.
bool DeviceCategoriesDialog::select(const QString &name)
{
    for (int i = 0; i < view_->topLevelItemCount(); ++i)
        if (view_->topLevelItem(i)->text(Name) == name) {
            view_->setCurrentItem(view_->topLevelItem(i));
            return true;
        }
    return false;
}

// An open list without changes does not count, even if it comes from this very file.
bool DeviceCategoriesDialog::isOpenWithChanges(const DeviceCategory &category) const
{
    return open_.modified && sameFile(open_.fileName, category.filePath);
}

// Reached by the button and by activating a row. The path is stored before accept(), so it is
// there when the caller sees the dialog accepted.
void DeviceCategoriesDialog::openSelected()
{
    if (const DeviceCategory *c = selected()) {
        toOpen_ = c->filePath;
        accept();
    }
}

// Frame for the commands that change files. `change` does the work and returns the name to select
// afterwards; returning the present name without doing anything is how a command backs out.
void DeviceCategoriesDialog::onSelected(const std::function<QString(const DeviceCategory &)> &change)
{
    const DeviceCategory *c = selected();
    if (!c)
        return;
    // A copy, because fill() empties the list the pointer leads into, and the name is still needed
    // when the change fails.
    const DeviceCategory category = *c;
    // Afterwards the list shows what is on the card, the failed change's
    // half included.
    try {
        const QString selectAfter = change(category);
        fill(selectAfter);
    } catch (const QuillmereError &e) {
        // The table is filled before the error box opens, so it already shows the real state
        // behind the message.
        fill(category.name);
        dialogs_.error(this, e.message());
    }
}

void DeviceCategoriesDialog::reindexSelected()
{
    onSelected([this](const DeviceCategory &category) {
        const QString file = QDir::toNativeSeparators(category.filePath);
        // Checked before the file is touched: the POI list holds newer contents for this very
        // file, and they have to be saved or undone first.
        if (isOpenWithChanges(category)) {
            dialogs_.warning(this, tr("\"%1\" is open in the POI list, which has changes that are not saved. Save "
                                      "the list (an .ov2 file on the device is saved with the index) or undo its "
                                      "changes first.")
                                       .arg(file));
            return category.name;
        }
        // An undamaged file is re-indexed without a question and with force false. For a damaged
        // one force is true, but the work starts only after the user has accepted the loss.
        const bool force = !category.damage.isEmpty();
        if (force && !dialogs_.question(this, tr("\"%1\" is damaged: %2\nRe-index the POIs that can be read? What "
                                                 "cannot be read is lost.")
                                                  .arg(file, category.damage)))
            return category.name;
        const ReindexResult done = reindexOv2File(category.filePath, force);
        const QLocale locale;
        QString text = tr("\"%1\" is indexed now; POIs: %2.").arg(file, locale.toString(qlonglong(done.kept)));
        // The second line appears only if records were lost; with 0 lost the message is the first
        // line alone.
        if (done.lost > 0)
            text += u'\n' +
                    tr("Records that could not be read and are gone: %1.").arg(locale.toString(qlonglong(done.lost)));
        dialogs_.information(this, text);
        return category.name;
    });
}

void DeviceCategoriesDialog::renameSelected()
{
    onSelected([this](const DeviceCategory &category) {
        QInputDialog ask(this);
        ask.setWindowTitle(tr("Rename category"));
        ask.setLabelText(tr("New name of the category \"%1\":").arg(category.name));
        ask.setTextValue(category.name);
        // Cancel and an unchanged name both end here. The comparison minds case, so changing
        // "hotels" to "Hotels" goes on as a rename.
        if (dialogs_.execDialog(ask) != QDialog::Accepted || ask.textValue() == category.name)
            return category.name;
        const QString name = ask.textValue();
        // Refused before anything is written, with the reason.
        if (const QString problem = categoryNameProblem(name); !problem.isEmpty()) {
            dialogs_.warning(this, problem);
            return category.name;
        }
        // The first returned path is taken as the category's new file; an empty list means there
        // is no new path to pass on.
        const QStringList paths = renameCategory(QFileInfo(category.filePath).absolutePath(), category.name, name);
        if (!paths.isEmpty()) {
            // Keeps open_ in step with the renamed file, so isOpenWithChanges() still recognises
            // it later. The paths are compared as text because sameFile() needs files that exist,
            // and the old one has just been renamed.
            if (open_.fileName == category.filePath)
                open_.fileName = paths.constFirst();
            // Sent before onSelected() refills the table. The old path is still at hand because
            // `category` is a copy.
            emit renamed(category.filePath, paths.constFirst());
        }
        // The new name makes the refilled table select the category under it.
        return name;
    });
}

void DeviceCategoriesDialog::changeIconSelected()
{
    onSelected([this](const DeviceCategory &category) {
        // The icon file is read at this moment, so the dialog shows what is stored now; without an
        // icon it gets empty bytes.
        CategoryIconDialog ask(category.name, fileBytes(category.iconPath), dialogs_, this);
        if (dialogs_.execDialog(ask) == QDialog::Accepted)
            setCategoryIcon(QFileInfo(category.filePath).absolutePath(), category.name, ask.icons().chosen());
        return category.name;
    });
}

void DeviceCategoriesDialog::removeSelected()
{
    onSelected([this](const DeviceCategory &category) {
        // The question names the files to be deleted, the icon too if the category has one.
        QStringList files{category.filePath};
        if (!category.iconPath.isEmpty())
            files << category.iconPath;
        if (dialogs_.question(this, tr("Remove the category \"%1\" from the device? These files are deleted:\n%2")
                                        .arg(category.name, nativePathLines(files))))
            removeCategory(QFileInfo(category.filePath).absolutePath(), category.name);
        // After a removal no row has this name, so nothing is selected and the buttons go grey.
        // After a No the same row is selected again.
        return category.name;
    });
}

} // namespace quillmere
