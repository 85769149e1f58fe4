#pragma once

#include <QTranslator>

namespace quillmere {

// The program's own texts (OwnTexts.h) as a Qt translator for one language:
// installed by the window's start-up, every QCoreApplication::translate()
// and tr() text of the table appears in German or French. English, and any
// language without a column, has no entries: the source text is shown.
class OwnTextTranslator : public QTranslator {
    Q_OBJECT

public:
    // `language` as the language table names it ("de", "fr"), letter case
    // ignored.
    explicit OwnTextTranslator(const QString &language, QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    QString language_;
};

} // namespace quillmere
