/*
 * Looks up texts in language lists and switches the current language. Keyed lookups go by lang_,
 * control texts by the atomic applied_, which stays on the last list found, so the two differ
 * after a switch to a language without a list. applyLanguage sets both and then notifies Qt, whose
 * widgets come back through the translator to controlTextEntry. The static functions read the
 * built-in table, whatever lists the object was given.
 */
#include "lang/TLang.h"

#include "lang/LangLookup.h"
#include "lang/LangTable.h"
#include "lang/ControlTranslator.h"

#include <QCoreApplication>
#include <QEvent>

using namespace quillmere;

namespace {

QStringView view(std::u16string_view s)
{
    return QStringView(s.data(), qsizetype(s.size()));
}

} // namespace

TLang::TLang()
    : TLang(builtInLangLists())
{
}

// lang_ is declared before applied_ and so already holds "en" when the list is looked up. Without
// an English list applied_ starts null, and control texts stay as they are.
TLang::TLang(std::span<const LangList> lists)
    : lists_(lists), applied_(findLangList(lists, lang_))
{
}

TLang::~TLang()
{
    // Taken out of Qt's list before the translator is torn down, so no other
    // thread can reach a half-destroyed translator through Qt.
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
}

QString TLang::Getressource(const QString &key) const
{
    const LangList *list = findLangList(lists_, lang_);
    if (!list)
        return {};
    const std::optional<QStringView> value = findLangValue(list->lines, key);
    return value ? value->toString() : QString();
}

std::optional<QString> TLang::controlTextEntry(QStringView text) const
{
    // Loaded once, so the check and the lookup use the same list even if another thread sees a
    // switch in between.
    const LangList *list = applied_.load();
    if (text.isEmpty() || !list)
        return std::nullopt;
    const std::optional<QStringView> value = findLangValue(list->lines, text);
    if (!value)
        return std::nullopt;
    return value->toString();
}

QString TLang::translateControlText(const QString &text) const
{
    const std::optional<QString> value = controlTextEntry(text);
    return value ? *value : text;
}

bool TLang::hasList(const QString &code)
{
    return findLangList(builtInLangLists(), code) != nullptr;
}

void TLang::applyLanguage(const QString &code)
{
    lang_ = code.toLower();
    const LangList *list = findLangList(lists_, lang_);
    if (!list)
        return;
    // Stored before the event goes out: sendEvent delivers at once, and widgets fetch their texts
    // while it runs.
    applied_.store(list);
    // Qt's application object forwards LanguageChange to every top-level
    // window, whose widgets then fetch their tr() texts again.
    if (translator_ && QCoreApplication::instance()) {
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
    }
}

void TLang::installTranslator()
{
    if (!QCoreApplication::instance())
        return;
    // Made once and kept; applyLanguage sends its event only when this object exists.
    if (!translator_)
        translator_ = std::make_unique<ControlTranslator>(*this);
    // Qt would hold a second copy if the translator were installed twice.
    QCoreApplication::removeTranslator(translator_.get());
    QCoreApplication::installTranslator(translator_.get());
}

const QStringList &TLang::sourceList()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList keys = [] {
        QStringList out;
        for (const std::u16string_view key : sourceKeys())
            out << view(key).toString();
        return out;
    }();
    return keys;
}

QString TLang::englishValue(const QString &key)
{
    const std::optional<QStringView> value = findLangValue(englishLines(), key);
    return value ? value->toString() : QString();
}

QStringList TLang::listLines(const QString &code)
{
    QStringList out;
    if (const LangList *list = findLangList(builtInLangLists(), code)) {
        for (const std::u16string_view line : list->lines)
            out << view(line).toString();
    }
    return out;
}
