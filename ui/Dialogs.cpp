/*
 * Turns the bar-separated filters of FileDialogSetup into the form that Qt's file dialogs read.
 */
#include "ui/Dialogs.h"

#include <QStringList>

namespace quillmere {

QString QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // A last part without a partner is dropped: "A|*.x|B" gives only "A (*.x)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                patterns << t;
        }
        out << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace quillmere
