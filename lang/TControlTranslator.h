#pragma once

#include <QTranslator>

class TLang;

// Attaches the control-text translation to Qt: installed on the application,
// every tr() text of our windows and every text Qt itself translates (context
// menus, standard buttons) passes through TLang::controlTextEntry, whatever
// its context. Returning a null string tells Qt "no entry", and Qt then shows
// the text as it stands; a key whose value is empty yields an empty but
// non-null string, so the control really shows nothing.
class TControlTranslator : public QTranslator {
    Q_OBJECT

public:
    explicit TControlTranslator(const TLang &lang, QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    // Never empty: Qt skips the LanguageChange event when installing an
    // "empty" translator, and the table always has entries.
    bool isEmpty() const override;

private:
    const TLang &lang_;
};
