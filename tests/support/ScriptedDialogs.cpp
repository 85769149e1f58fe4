/*
 * Answers the program's dialogs from queues that a test fills beforehand. Each request is logged
 * first; those that need a reply then take the front entry of their queue, while messages end with
 * the log entry. Opening and saving share one file queue through nextFile, so paths must be queued
 * in the order the dialogs will appear.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QDialog>

namespace quillmere {

bool ScriptedDialogs::question(QWidget *, const QString &text)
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

void ScriptedDialogs::warning(QWidget *, const QString &text) { log << QStringLiteral("warning: ") + text; }

void ScriptedDialogs::information(QWidget *, const QString &text)
{
    log << QStringLiteral("information: ") + text;
}

void ScriptedDialogs::error(QWidget *, const QString &text) { log << QStringLiteral("error: ") + text; }

QString ScriptedDialogs::nextFile(const FileDialogSetup &setup)
{
    // Recorded before the queue is looked at, so an unanswered dialog can be inspected too.
    fileSpecs.push_back(setup);
    if (files_.empty()) {
        ++unanswered;
        return {};
    }
    // A queued empty path also reads as cancel, but does not raise unanswered.
    const QString path = files_.front();
    files_.pop_front();
    return path;
}

QString ScriptedDialogs::openFile(QWidget *, const FileDialogSetup &setup)
{
    log << QStringLiteral("open: ") + setup.title;
    return nextFile(setup);
}

QString ScriptedDialogs::saveFile(QWidget *, const FileDialogSetup &setup)
{
    log << QStringLiteral("save: ") + setup.title;
    return nextFile(setup);
}

quillmere::SaveAnswer ScriptedDialogs::askToSave(QWidget *, const QString &text)
{
    log << QStringLiteral("save changes: ") + text;
    if (saveAnswers_.empty()) {
        ++unanswered;
        return quillmere::SaveAnswer::Cancel;
    }
    const quillmere::SaveAnswer answer = saveAnswers_.front();
    saveAnswers_.pop_front();
    return answer;
}

int ScriptedDialogs::execDialog(QDialog &dialog)
{
    log << QStringLiteral("dialog: ") + QString::fromLatin1(dialog.metaObject()->className());
    if (dialogs_.empty()) {
        ++unanswered;
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a handler that opens another dialog finds the next
    // entry in front.
    DialogHandler handler = std::move(dialogs_.front());
    dialogs_.pop_front();
    return handler(dialog);
}

QStringList ScriptedDialogs::takeLog()
{
    QStringList out;
    // Only the log is emptied; fileSpecs and unanswered keep their contents.
    out.swap(log);
    return out;
}

} // namespace quillmere
