#pragma once

#include "ui/Dialogs.h"

#include <QCoreApplication>

class QWidget;

namespace quillmere {

// The question before the window closes with changes that are not saved:
// a message box with the buttons Save (the default), Discard and Cancel,
// whose texts are the program's own.
class SaveChangesBox {
    Q_DECLARE_TR_FUNCTIONS(quillmere::SaveChangesBox)

public:
    static SaveAnswer ask(QWidget *parent, const QString &title, const QString &text);
};

} // namespace quillmere
