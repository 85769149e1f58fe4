#pragma once

#include "lang/LangList.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTranslator>

#include <atomic>
#include <memory>
#include <optional>
#include <span>

class QLocale;

// The built-in three-language text table ("de", "en", "fr") and the current
// language. Keyed texts (messages, captions, menu, help) come from
// Getressource; control texts (the English design texts of buttons and
// labels) pass through translateControlText, which ControlTranslator
// attaches to Qt for the tr() texts of the program's own classes and the
// Qt texts the table names (the delete item of a text field's menu).
//
// A control that must keep its text in every language (the info window's
// version label) simply does not take its text from tr(): only texts that
// pass through QCoreApplication::translate are translated.
class TLang {
public:
    TLang();
    // A table of the caller's own instead of the built-in one (tests); the
    // lists must outlive this object.
    explicit TLang(std::span<const quillmere::LangList> lists);
    ~TLang();
    TLang(const TLang &) = delete;
    TLang &operator=(const TLang &) = delete;

    // The current language code, lower case.
    const QString &Lang() const { return lang_; }

    // The value of `key` in the current language's list: exact,
    // case-sensitive, first matching line; empty when missing (never the key
    // itself, no fall-back to another language).
    QString Getressource(const QString &key) const;

    // Empty stays empty; a key of the current list becomes its value (even
    // an empty one); anything else stays as it is.
    QString translateControlText(const QString &text) const;

    // The entry for a control text in the applied list, if there is one: the
    // same rule as translateControlText, but telling "no entry" (nothing)
    // from "entry with an empty value" (an empty string). An empty text has
    // no entry.
    std::optional<QString> controlTextEntry(QStringView text) const;

    // Whether a list exists for `code` (letter case ignored).
    static bool hasList(const QString &code);

    // Sets the current language; when a list exists for it, the control
    // texts of open windows are derived again (Qt's LanguageChange event,
    // through the installed translator) and later windows use it too. When
    // none exists, Lang changes, Getressource finds nothing, and control
    // texts keep the list applied before.
    void applyLanguage(const QString &code);

    // Installs the control-text translator on the running application (a
    // no-op without one). Installing again moves it to the front of Qt's
    // translators and makes open windows derive their texts again.
    void installTranslator();

    // The source list (keys offered for translation) in its order, and the
    // English value of a key, for the translator's template.
    static const QStringList &sourceList();
    static QString englishValue(const QString &key);

    // The lines "key=value" of a built-in list in table order; empty when no
    // list exists for `code` (letter case ignored).
    static QStringList listLines(const QString &code);

private:
    std::span<const quillmere::LangList> lists_;
    QString lang_ = QStringLiteral("en");
    // Read by the translator, which Qt may call from any thread (Qt's own
    // worker threads translate their error texts).
    std::atomic<const quillmere::LangList *> applied_ = nullptr;
    std::unique_ptr<QTranslator> translator_;
};

namespace quillmere {

// The user's system language: ISO 639 name of the default locale, "en" when
// the system cannot tell.
QString systemLanguage();

// The ISO 639 name (two letters where the standard has them, lower case) of
// `locale`'s language; "en" for the "C" locale or no language.
QString languageOfLocale(const QLocale &locale);

// The start-up rule: the system language, then each "lang=" word of `args`
// in order (letter case of "lang=" ignored, value lower-cased, the last
// wins, failures ignored), then English when no list exists for the result.
// `args` are the command-line words after the program name; the caller has
// handled "dump" before. An empty `systemLanguage` counts as "en".
void settleLanguage(TLang &lang, const QStringList &args, const QString &systemLanguage);

} // namespace quillmere

// Writes "langdump_en.txt" into `directory` (the running executable's folder
// in the program): UTF-8 with BOM, CR LF lines, header and one
// key=English value line per source-list entry. Throws QuillmereError naming
// the file when it cannot be written. Returns the file's path.
QString DumpLanguageTemplate(const QString &directory);
