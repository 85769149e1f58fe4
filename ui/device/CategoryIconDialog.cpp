/*
 * Builds a dialog that shows a category's present icon above a chooser for a new one. The
 * constructor does all the work, and OK and Cancel merely close the dialog; the caller then reads
 * the choice through icons().
 */
#include "ui/device/CategoryIconDialog.h"

#include "core/device/CategoryIcon.h"
#include "ui/device/IconChoice.h"
#include "ui/widgets/WholeTitle.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmere {

CategoryIconDialog::CategoryIconDialog(const QString &category, const QByteArray &current, Dialogs &dialogs,
                                       QWidget *parent)
    : QDialog(parent), nowLabel_(new QLabel(this)), now_(new QLabel(this)), iconLabel_(new QLabel(this)),
      icons_(new IconChoice(dialogs, *this))
{
    setObjectName(u"CategoryIconDialog"_qs);
    setWindowTitle(tr("Icon of \"%1\"").arg(category));
    nowLabel_->setText(tr("Now:"));
    // There are three outcomes: bytes that make a picture are shown as one, empty bytes read
    // "None", and bytes that give no picture are reported as not being a bitmap.
    const QIcon picture = categoryIconPicture(current);
    if (picture.isNull())
        now_->setText(current.isEmpty() ? tr("None") : tr("A picture that is not a bitmap"));
    else
        now_->setPixmap(picture.pixmap(kCategoryIconSize, kCategoryIconSize));
    iconLabel_->setText(tr("&New icon:"));
    // The label's mnemonic, Alt+N in the untranslated text, moves the focus to the chooser's box.
    iconLabel_->setBuddy(icons_->box());
    icons_->retranslate();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Needs no parent here; addLayout() below hands it to the dialog's own layout.
    auto *grid = new QGridLayout;
    grid->addWidget(nowLabel_, 0, 0);
    grid->addWidget(now_, 0, 1);
    grid->addWidget(iconLabel_, 1, 0);
    grid->addLayout(icons_->row(), 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // Takes up spare height, so the icon rows stay at the top and the buttons at the bottom.
    layout->addStretch();
    layout->addWidget(buttons);
    setMinimumWidth(360);
    keepTitleWhole(*this);
}

} // namespace quillmere
