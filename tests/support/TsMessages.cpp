/*
 * Reads the translation messages out of a Qt Linguist file in one forward pass, carrying the
 * current context name into each message that follows it.
 */
#include "tests/support/TsMessages.h"

#include <QFile>
#include <QXmlStreamReader>

namespace testsupport {

QList<TsMessage> readTs(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(fileName));
    QList<TsMessage> out;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            message = TsMessage{context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // The attribute must be read first, because readElementText moves the reader on to the
            // end tag.
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            message.translation = xml.readElementText();
            // The translation element completes a message; one without it is not listed.
            out << message;
        }
    }
    // Malformed XML also ends the loop, so only this check tells it from a normal end.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(fileName), qPrintable(xml.errorString()));
    return out;
}

QString tsFile(const QString &language)
{
    return QStringLiteral(QUILLMERE_TEST_DATA "/../../lang/quillmere_%1.ts").arg(language);
}

} // namespace testsupport
