/*
 * Lets the user pick a category icon: none, a built-in one or a picture file. Row 0 is "None", the
 * built-in icons follow with their names as item data, and a chosen picture takes one last row
 * without data; retranslate() and chosen() tell the rows apart by that. The owner has to call
 * retranslate() once after construction, as the rows and the button start without texts. The free
 * functions turn icon bitmaps into pictures for this box and for other views.
 */
#include "ui/device/IconChoice.h"

#include "core/device/CategoryIcon.h"
#include "core/QuillmereError.h"
#include "icon/CategoryImage.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

namespace quillmere {

namespace {

constexpr int kNoIcon = 0; // row of "None"; the built-in icons follow

// The built-in icons' names for the translators: lupdate reads them here.
constexpr const char *kTitleContext = "quillmere::IconChoice";
// Name as builtinIconNames() gives it, then the text to translate. The macro only marks the text
// and returns it unchanged; its context must equal kTitleContext, or translate() finds nothing.
constexpr const char *kTitles[][2] = {
    {"star", QT_TRANSLATE_NOOP("quillmere::IconChoice", "star")},
    {"heart", QT_TRANSLATE_NOOP("quillmere::IconChoice", "heart")},
    {"home", QT_TRANSLATE_NOOP("quillmere::IconChoice", "home")},
    {"fuel", QT_TRANSLATE_NOOP("quillmere::IconChoice", "fuel")},
    {"food", QT_TRANSLATE_NOOP("quillmere::IconChoice", "food")},
    {"camera", QT_TRANSLATE_NOOP("quillmere::IconChoice", "camera")},
    {"parking", QT_TRANSLATE_NOOP("quillmere::IconChoice", "parking")},
    {"flag", QT_TRANSLATE_NOOP("quillmere::IconChoice", "flag")},
};

} // namespace

QIcon categoryIconPicture(const QByteArray &bmp)
{
    // In this format each pixel is one QRgb, which the loop below relies on. A bitmap that cannot
    // be read stays null through the conversion and gives a null icon.
    QImage image = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Magenta stands for transparent in the bitmap. The mask leaves the alpha out of the
        // comparison: 0xFFFF00FF & 0xFFFFFF is 0xFF00FF, so that pixel becomes 0, fully
        // transparent.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = 0;
    }
    return QIcon(QPixmap::fromImage(image));
}

QIcon categoryIconOrBlank(const QByteArray &bmp)
{
    QIcon icon = categoryIconPicture(bmp);
    // An empty picture of the full icon size keeps the row's text in line with rows that have an
    // icon.
    if (icon.isNull()) {
        QPixmap blank(kCategoryIconSize, kCategoryIconSize);
        blank.fill(Qt::transparent);
        icon = QIcon(blank);
    }
    return icon;
}

QString builtinIconTitle(const QString &name)
{
    for (const auto &title : kTitles)
        if (name == QLatin1StringView(title[0]))
            return QCoreApplication::translate(kTitleContext, title[1]);
    // A name without a row in kTitles is shown as it is, untranslated.
    return name;
}

IconChoice::IconChoice(Dialogs &dialogs, QWidget &parent)
    : QObject(&parent), dialogs_(dialogs), parent_(parent), box_(new QComboBox(&parent)),
      pictureButton_(new QPushButton(&parent)), row_(new QHBoxLayout)
{
    box_->setIconSize(QSize(kCategoryIconSize, kCategoryIconSize));
    box_->addItem(QString());
    for (const QString &name : builtinIconNames())
        box_->addItem(categoryIconPicture(builtinIcon(name)), QString(), name);
    row_->addWidget(box_, 1);
    row_->addWidget(pictureButton_);
    connect(pictureButton_, &QPushButton::clicked, this, &IconChoice::choosePicture);
}

void IconChoice::retranslate()
{
    box_->setItemText(kNoIcon, tr("None"));
    // The row of a chosen picture has no name in its data and is passed over, so it keeps its file
    // name.
    for (int row = kNoIcon + 1; row < box_->count(); ++row)
        if (const QString name = box_->itemData(row).toString(); !name.isEmpty())
            box_->setItemText(row, builtinIconTitle(name));
    pictureButton_->setText(tr("&Picture..."));
}

void IconChoice::setEnabled(bool on)
{
    box_->setEnabled(on);
    pictureButton_->setEnabled(on);
}

QStringList IconChoice::choices() const
{
    QStringList out;
    for (int i = 0; i < box_->count(); ++i)
        out << box_->itemText(i);
    return out;
}

bool IconChoice::select(const QString &choice)
{
    // The shown text goes first, then the built-in name, so "star" is found in any language. With
    // no match the selection stays as it was.
    int at = box_->findText(choice);
    if (at < 0 && !choice.isEmpty())
        at = box_->findData(choice);
    if (at >= 0)
        box_->setCurrentIndex(at);
    return at >= 0;
}

void IconChoice::choosePicture()
{
    const QString file = dialogs_.openFile(
        &parent_, {tr("Icon picture"), tr("Pictures|*.png;*.jpg;*.jpeg;*.svg;*.bmp|All files|*"), {}, {}, picture_});
    if (file.isEmpty())
        return;
    QByteArray bmp;
    try {
        // Converted before anything is changed: if the file fails, the row and picture_ still
        // belong to the picture chosen earlier.
        bmp = categoryIconFromFile(file);
    } catch (const QuillmereError &e) {
        dialogs_.error(&parent_, e.message());
        return;
    }
    picture_ = file;
    // One row for the chosen picture, after the built-in ones.
    const int row = 1 + int(builtinIconNames().size());
    // With eight built-in icons they fill rows 1 to 8 and the picture gets row 9. The first choice
    // finds nine rows and adds one; a later choice finds ten and overwrites it.
    if (box_->count() <= row)
        box_->addItem(QString());
    box_->setItemIcon(row, categoryIconPicture(bmp));
    box_->setItemText(row, QFileInfo(file).fileName());
    box_->setCurrentIndex(row);
}

QByteArray IconChoice::chosen() const
{
    const int row = box_->currentIndex();
    // Also covers -1, the index of a box with nothing selected.
    if (row <= kNoIcon)
        return {};
    if (const QString name = box_->itemData(row).toString(); !name.isEmpty())
        return builtinIcon(name);
    // The picture is read from its file again and not kept from choosePicture(), so this can throw
    // if the file has gone since; callers must be ready for that.
    return categoryIconFromFile(picture_);
}

} // namespace quillmere
