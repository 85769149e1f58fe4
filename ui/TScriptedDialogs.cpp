/*
 * Stands in for real dialogs: it takes answers from queues filled beforehand and logs each call as
 * a line of text. Questions, files and dialogs have a queue each, used from the front. A call that
 * finds its queue empty raises `unanswered` and gets the declining answer: false, an empty path or
 * Rejected.
 */
#include "TScriptedDialogs.h"

#include <QDialog>

bool TScriptedDialogs::question(QWidget *, const QString &text)
{
    log << QStringLiteral("question: ") + text;
    if (questions_.empty()) {
        ++unanswered;
        return false;
    }
    const bool yes = questions_.front();
    questions_.pop_front();
    return yes;
}

void TScriptedDialogs::warning(QWidget *, const QString &text) { log << QStringLiteral("warning: ") + text; }

void TScriptedDialogs::information(QWidget *, const QString &text)
{
    log << QStringLiteral("information: ") + text;
}

void TScriptedDialogs::error(QWidget *, const QString &text) { log << QStringLiteral("error: ") + text; }

// Opening and saving draw from the same queue, so paths must be queued in the order of the calls.
// The setup is recorded even when no path is left.
QString TScriptedDialogs::nextFile(const TFileDialogSetup &setup)
{
    fileSpecs.push_back(setup);
    if (files_.empty()) {
        ++unanswered;
        return {};
    }
    const QString path = files_.front();
    files_.pop_front();
    return path;
}

QString TScriptedDialogs::openFile(QWidget *, const TFileDialogSetup &setup)
{
    log << QStringLiteral("open: ") + setup.title;
    return nextFile(setup);
}

QString TScriptedDialogs::saveFile(QWidget *, const TFileDialogSetup &setup)
{
    log << QStringLiteral("save: ") + setup.title;
    return nextFile(setup);
}

int TScriptedDialogs::execDialog(QDialog &dialog)
{
    log << QStringLiteral("dialog: ") + QString::fromLatin1(dialog.metaObject()->className());
    if (dialogs_.empty()) {
        ++unanswered;
        return QDialog::Rejected;
    }
    // The handler is taken off the queue before it runs, so if it opens another dialog, that one
    // meets the next handler. Its return value stands for the dialog's result.
    DialogHandler handler = std::move(dialogs_.front());
    dialogs_.pop_front();
    return handler(dialog);
}

QStringList TScriptedDialogs::takeLog()
{
    QStringList out;
    out.swap(log);
    return out;
}
