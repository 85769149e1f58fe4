#pragma once

#include "ui/Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace quillmere {

// Dialogs answered from queues, for tests and benchmarks: nothing is shown
// and no modal loop runs. Every request is written to `log` as
// "question: <text>", "warning: <text>", "information: <text>",
// "error: <text>", "open: <title>", "save: <title>", "save changes: <text>"
// or "dialog: <class>".
// A request without a queued answer is answered No / cancel / Rejected and
// counted in `unanswered`, so a test sees a question it did not expect.
class ScriptedDialogs : public Dialogs {
public:
    using DialogHandler = std::function<int(QDialog &)>;

    void answerQuestion(bool yes) { questions_.push_back(yes); }
    // An empty path answers the next file dialog with cancel.
    void answerFile(const QString &path) { files_.push_back(path); }
    // The handler fills the dialog's fields (or clicks its buttons) and
    // returns the result code, e.g. QDialog::Accepted.
    void answerDialog(DialogHandler handler) { dialogs_.push_back(std::move(handler)); }
    void answerSaveChanges(quillmere::SaveAnswer answer) { saveAnswers_.push_back(answer); }

    bool question(QWidget *parent, const QString &text) override;
    void warning(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    QString openFile(QWidget *parent, const FileDialogSetup &setup) override;
    QString saveFile(QWidget *parent, const FileDialogSetup &setup) override;
    quillmere::SaveAnswer askToSave(QWidget *parent, const QString &text) override;
    int execDialog(QDialog &dialog) override;

    // Answers queued but not used.
    qsizetype pending() const
    {
        return qsizetype(questions_.size() + files_.size() + dialogs_.size() + saveAnswers_.size());
    }
    // Returns the log and starts a new one.
    QStringList takeLog();

    QStringList log;
    std::vector<FileDialogSetup> fileSpecs; // every file dialog requested, in order
    int unanswered = 0;

private:
    QString nextFile(const FileDialogSetup &setup);

    std::deque<bool> questions_;
    std::deque<QString> files_;
    std::deque<DialogHandler> dialogs_;
    std::deque<quillmere::SaveAnswer> saveAnswers_;
};

} // namespace quillmere
