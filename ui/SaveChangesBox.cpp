/*
 * Asks a modal three-way question and turns the clicked button into a SaveAnswer, with Cancel as
 * the result of anything but Save or Discard.
 */
#include "ui/SaveChangesBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillmere {

SaveAnswer SaveChangesBox::ask(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(tr("&Save"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("save"));
    discard->setObjectName(QStringLiteral("discard"));
    cancel->setObjectName(QStringLiteral("cancel"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // For buttons added this way exec() returns an opaque value, so the answer is read by
    // comparing clickedButton() while the box still exists.
    if (box.clickedButton() == save)
        return SaveAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

} // namespace quillmere
