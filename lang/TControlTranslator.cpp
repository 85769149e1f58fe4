/*
 * Looks up source texts in the language table by the text alone; context, disambiguation and
 * plural count play no part.
 */
#include "TControlTranslator.h"

#include "TLang.h"

TControlTranslator::TControlTranslator(const TLang &lang, QObject *parent)
    : QTranslator(parent), lang_(lang)
{
}

QString TControlTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText || !*sourceText)
        return {};
    const std::optional<QString> value = lang_.controlTextEntry(QString::fromUtf8(sourceText));
    if (!value)
        return {};
    // An entry with a null value still counts as found, so Qt gets an empty, non-null string.
    if (value->isNull())
        return QStringLiteral("");
    return *value;
}

bool TControlTranslator::isEmpty() const
{
    return false;
}
