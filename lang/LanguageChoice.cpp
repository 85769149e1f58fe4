// The start-up choice of the language: system, then "lang=" words, then the
// English fall-back.
#include "lang/TLang.h"

#include <QLocale>

#include <exception>

using namespace quillmere;

QString quillmere::languageOfLocale(const QLocale &locale)
{
    const QLocale::Language language = locale.language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QStringLiteral("en");
    // Two letters where ISO 639-1 has them ("de" for every German locale),
    // otherwise the three-letter name.
    const QString code = QLocale::languageToCode(language).toLower();
    return code.isEmpty() ? QStringLiteral("en") : code;
}

QString quillmere::systemLanguage()
{
    return languageOfLocale(QLocale::system());
}

void quillmere::settleLanguage(TLang &lang, const QStringList &args, const QString &systemLanguage)
{
    lang.applyLanguage(systemLanguage.isEmpty() ? QStringLiteral("en") : systemLanguage);

    const QLatin1StringView prefix("lang=");
    for (const QString &word : args) {
        if (!word.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        try {
            lang.applyLanguage(word.mid(prefix.size()).toLower());
        } catch (const std::exception &) {
            // A language word that cannot be applied leaves the choice as it
            // was; the fall-back below still guarantees a list.
        }
    }

    if (!TLang::hasList(lang.Lang()))
        lang.applyLanguage(QStringLiteral("en"));
}
