#include "lang/WindowTranslators.h"

#include "lang/TLang.h"
#include "lang/OwnTextTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace quillmere {

QString WindowTranslators::qtTranslationFile(const QString &language)
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_%1.qm").arg(language.toLower()));
}

void WindowTranslators::install(TLang &lang)
{
    if (!QCoreApplication::instance())
        return;
    // Their destructors take the old ones out of Qt's list.
    qt_.reset();
    own_.reset();

    auto qt = std::make_unique<QTranslator>();
    // The exact file: QTranslator::load(name, folder) would fall back to
    // shorter names ("qtbase.qm") for a language Qt does not translate.
    if (qt->load(qtTranslationFile(lang.Lang()))) {
        qt_ = std::move(qt);
        QCoreApplication::installTranslator(qt_.get());
    }
    auto own = std::make_unique<OwnTextTranslator>(lang.Lang());
    if (!own->isEmpty()) {
        own_ = std::move(own);
        QCoreApplication::installTranslator(own_.get());
    }
    lang.installTranslator();
}

} // namespace quillmere
