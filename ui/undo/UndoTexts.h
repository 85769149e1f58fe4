#pragma once

#include <QCoreApplication>
#include <QLocale>

namespace quillmere {

// The texts of undo and redo: the Edit menu, its two items, and the names
// of the steps they take ("Delete 12 POIs"), in the window's language.
class UndoTexts {
    Q_DECLARE_TR_FUNCTIONS(quillmere::UndoTexts)

public:
    static QString menu();
    // The items, naming the step when there is one.
    static QString undo(const QString &step);
    static QString redo(const QString &step);

    static QString open(const QString &fileName);
    static QString copy(qsizetype count, const QLocale &locale);
    static QString newList();
    static QString edit();
    static QString rename(qsizetype count, const QLocale &locale);
    static QString remove(qsizetype count, const QLocale &locale);
    static QString clear();
};

} // namespace quillmere
