#include "lang/ControlTranslator.h"

#include "lang/TLang.h"

#include <optional>
#include <string_view>

namespace quillmere {

namespace {

// Qt writes the items of a text field's context menu in English; the table
// has an entry for the one item whose German text it names.
struct TextFieldMenuItem {
    std::string_view qtSource;
    QStringView key;
};
constexpr TextFieldMenuItem kTextFieldMenu[] = {{"Delete", u"Löschen"}};
constexpr std::string_view kTextFieldMenuContexts[] = {"QLineEdit", "QWidgetTextControl"};

// The window's classes that the language table covers are named "T" + a
// capital letter ("TMain", "TEditPOI"); Qt's contexts begin with "Q" (or are
// plain words such as "CloseButton"), the program's other classes with
// "quillmere::", and their texts are its own.
bool isOwnClass(std::string_view context)
{
    return context.size() >= 2 && context[0] == 'T' && context[1] >= 'A' && context[1] <= 'Z';
}

// The table key that a text of `context` is looked up by; nothing when the
// text does not take part in the control-text translation.
std::optional<QString> controlTextKey(std::string_view context, std::string_view sourceText)
{
    if (isOwnClass(context))
        return QString::fromUtf8(sourceText.data(), qsizetype(sourceText.size()));
    for (const std::string_view menuContext : kTextFieldMenuContexts) {
        if (context != menuContext)
            continue;
        for (const TextFieldMenuItem &item : kTextFieldMenu) {
            if (item.qtSource == sourceText)
                return item.key.toString();
        }
    }
    return std::nullopt;
}

} // namespace

ControlTranslator::ControlTranslator(const TLang &lang, QObject *parent)
    : QTranslator(parent), lang_(lang)
{
}

QString ControlTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText || !*sourceText)
        return {};
    const std::optional<QString> key = controlTextKey(context, sourceText);
    if (!key)
        return {};
    const std::optional<QString> value = lang_.controlTextEntry(*key);
    if (!value)
        return {};
    if (value->isNull())
        return QStringLiteral("");
    return *value;
}

bool ControlTranslator::isEmpty() const
{
    return false;
}

} // namespace quillmere
