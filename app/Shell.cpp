#include "app/Shell.h"

#include "app/CompareVersions.h"
#include "core/formats/PoiFormats.h"
#include "app/ProgramVersion.h"
#include "core/Messages.h"
#include "core/QuillmereError.h"
#include "ui/Dialogs.h"
#include "ui/TEditPOI.h"
#include "lang/TLang.h"
#include "ui/TMain.h"
#include "app/TReadme.h"
#include "app/TSplash.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

namespace quillmere {

namespace {

// The main window takes no input while the version request runs, but keeps
// painting; undone however the request ends.
class InputPause {
public:
    explicit InputPause(QWidget &window) : window_(window)
    {
        window_.setEnabled(false);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~InputPause()
    {
        QGuiApplication::restoreOverrideCursor();
        window_.setEnabled(true);
    }
    InputPause(const InputPause &) = delete;
    InputPause &operator=(const InputPause &) = delete;

private:
    QWidget &window_;
};

} // namespace

Shell::Shell(TMain &main)
    : QObject(&main), main_(main)
{
    connect(&main_, &TMain::infoRequested, this, &Shell::ShowSplash);
    connect(&main_, &TMain::helpRequested, this, &Shell::ShowReadme);
    connect(&main_, &TMain::newVersionRequested, this, &Shell::mNewVersionClick);
}

Shell::StartResult Shell::start(const QStringList &words, const QString &programDirectory,
                                  const QString &systemLanguage)
{
    const StartResult result = FormCreate(words, programDirectory, systemLanguage);
    if (!result.run)
        return result;
    if (!main_.EditPOI)
        main_.EditPOI = new TEditPOI(&main_);
    // The main window first, so that the info window is centred on the
    // place where it really stands.
    main_.show();
    // Before the info window, which stays on top of any question or error.
    openStartFiles(words);
    ShowSplash();
    return result;
}

void Shell::openStartFiles(const QStringList &words)
{
    using quillmere::ListSide;
    QString left;
    QString right;
    QStringList unopenable;
    for (const QString &word : words) {
        const QString lower = word.toLower();
        if (lower == QLatin1String("dump") || lower.startsWith(QLatin1String("lang=")))
            continue;
        const QFileInfo info(word);
        // The full path, as the file dialog would give it.
        const QString path = info.absoluteFilePath();
        const bool poiFile = quillmere::formatForReading(path, ListSide::Pois) != nullptr;
        if (!poiFile && !quillmere::formatForReading(path, ListSide::Favourites))
            continue; // a word without a known extension names no file
        if (!info.isFile()) {
            unopenable << path;
        } else if (poiFile) {
            if (right.isEmpty())
                right = path;
        } else if (left.isEmpty()) {
            left = path;
        }
    }
    // What an open of that file would say; the lists stay as they are.
    for (const QString &path : std::as_const(unopenable)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            main_.showError(msg::cannotOpen(path, file.errorString()));
    }
    if (!left.isEmpty())
        main_.openFile(main_.dumpSide(), left);
    if (!right.isEmpty())
        main_.openFile(main_.poiSide(), right);
}

Shell::StartResult Shell::FormCreate(const QStringList &words, const QString &programDirectory,
                                       const QString &systemLanguage)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].toLower() != QLatin1String("dump"))
            continue;
        // Words after "dump" are not looked at; "lang=" words before it
        // cannot change the template, which is always English, only the
        // language of the error box.
        settleLanguage(words.first(i), systemLanguage);
        try {
            DumpLanguageTemplate(programDirectory);
            return {false, 0};
        } catch (const QuillmereError &error) {
            // No window is shown: a box over the hidden main window would
            // stand where that window was laid out, at the screen's corner.
            main_.dialogs().error(nullptr, error.message());
            return {false, 1};
        }
    }

    settleLanguage(words, systemLanguage);
    main_.dumpSide().setLoaded(false);
    main_.poiSide().setLoaded(false);
    main_.Options = TOptions{};
    main_.setMenuCaptions();
    main_.VersionString = programFileVersion();
    return {};
}

void Shell::settleLanguage(const QStringList &words, const QString &systemLanguage)
{
    quillmere::settleLanguage(main_.MyLang(), words, systemLanguage);
    translators_.install(main_.MyLang());
    // Numbers on the screen as the language writes them ("1.000 m" in
    // German), and Qt's own texts (the file dialog's types) in it. Files
    // never follow it: the writers format with the C locale.
    QLocale::setDefault(QLocale(main_.MyLang().Lang()));
}

TSplash *Shell::ShowSplash()
{
    Splash = new TSplash(&main_, splashInterval);
    Splash->setVersion(main_.VersionString);
    Splash->show();
    return Splash;
}

void Shell::ShowReadme()
{
    Readme = new TReadme(main_.Getressource(QStringLiteral("rsReadmeText")), &main_);
    main_.dialogs().execDialog(*Readme);
}

void Shell::mNewVersionClick()
{
    if (myNet_.busy())
        return;
    VersionCheck::Answer answer;
    {
        InputPause pause(main_);
        answer = myNet_.get(VersionCheck::versionFileUrl());
    }
    if (!answer.ok) {
        main_.showError(answer.error);
        return;
    }
    const bool newer = CompareVersions(main_.VersionString, answer.text, u'.') < 0;
    main_.dialogs().information(
        &main_, main_.Getressource(newer ? QStringLiteral("rsNewVersionAvailable") : QStringLiteral("rsAlreadyNewest")));
}

} // namespace quillmere
