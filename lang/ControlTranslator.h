#pragma once

#include <QTranslator>

class TLang;

namespace quillmere {

// Attaches the control-text translation to Qt. Installed on the application,
// it answers for the texts that take part in the control-text translation:
//   - the tr() texts of the window's classes (contexts named like them:
//     "TMain", "TEditPOI", "TChangeName"),
//   - the delete item of Qt's context menu of text fields (contexts
//     "QLineEdit" and "QWidgetTextControl"), which the table keys by the
//     platform's German text "Löschen".
// Every other text, Qt's own above all (the file dialog's column "Name",
// the standard buttons), is left to the translators behind it: Qt's own
// translations and the program's own texts. Returning a null string tells
// Qt "no entry"; a key whose value is empty yields an empty but non-null
// string, so the control really shows nothing.
class ControlTranslator : public QTranslator {
    Q_OBJECT

public:
    explicit ControlTranslator(const TLang &lang, QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    // Never empty: Qt skips the LanguageChange event when installing an
    // "empty" translator, and the table always has entries.
    bool isEmpty() const override;

private:
    const TLang &lang_;
};

} // namespace quillmere
