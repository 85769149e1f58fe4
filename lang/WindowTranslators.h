#pragma once

#include <QString>
#include <QTranslator>

#include <memory>

class TLang;

namespace quillmere {

// The translators that the window program installs once its language is
// settled, beside the language table's control-text translator:
//   - Qt's own texts (message-box buttons, the file dialog, the context menu
//     of text fields, network errors): qtbase_<language>.qm from Qt's
//     translations folder (Debian package qt6-translations-l10n);
//   - the program's own texts: quillmere_<language>.qm, built from
//     lang/quillmere_<language>.ts and embedded in the program. English is
//     their source and has no file.
// Qt asks the most recently installed translator first, so the control-text
// translator goes in front again: the table decides for the program's
// controls and the Qt texts it names, Qt's translations for the rest of Qt.
// Destroying this object uninstalls both.
class WindowTranslators {
public:
    // For the current language of `lang`; replaces what an earlier call
    // installed. Without the Qt file for the language, Qt's texts stay
    // English and the rest works as before; a language without own texts
    // (English, or one the window does not speak) shows their source.
    void install(TLang &lang);

    // The Qt translation file that install() loads for `language`.
    static QString qtTranslationFile(const QString &language);
    // The program's own translation file for `language` (letter case
    // ignored), a resource; it exists for "de" and "fr".
    static QString ownTranslationFile(const QString &language);
    bool qtTextsLoaded() const { return qt_ != nullptr; }
    bool ownTextsLoaded() const { return own_ != nullptr; }

private:
    std::unique_ptr<QTranslator> qt_;
    std::unique_ptr<QTranslator> own_;
};

} // namespace quillmere
