#include "lang/WindowTranslators.h"

#include "lang/TLang.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace quillmere {

namespace {

// The exact file: QTranslator::load(name, folder) would fall back to shorter
// names ("qtbase.qm") for a language without a file of its own.
std::unique_ptr<QTranslator> loaded(const QString &file)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

QString WindowTranslators::qtTranslationFile(const QString &language)
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_%1.qm").arg(language.toLower()));
}

QString WindowTranslators::ownTranslationFile(const QString &language)
{
    return QStringLiteral(":/i18n/quillmere_%1.qm").arg(language.toLower());
}

void WindowTranslators::install(TLang &lang)
{
    if (!QCoreApplication::instance())
        return;
    // Their destructors take the old ones out of Qt's list.
    qt_.reset();
    own_.reset();
    qt_ = loaded(qtTranslationFile(lang.Lang()));
    own_ = loaded(ownTranslationFile(lang.Lang()));
    lang.installTranslator();
}

} // namespace quillmere
