// The translator's template "langdump_en.txt": every key of the source list
// with its English text.
#include "lang/TLang.h"

#include "core/io/AtomicWrite.h"

#include <QDir>

using namespace quillmere;

QString DumpLanguageTemplate(const QString &directory)
{
    static constexpr char header[] = "\xEF\xBB\xBF"
                                     "### This is a UTF8 file with BOM\r\n"
                                     "### Replace the part after the \"=\"\r\n"
                                     "### The template uses english\r\n"
                                     "### Do NOT change the part before the \"=\"\r\n";
    QByteArray data(header);
    for (const QString &key : TLang::sourceList()) {
        data += key.toUtf8();
        data += '=';
        data += TLang::englishValue(key).toUtf8();
        data += "\r\n";
    }
    // Built completely before anything touches the disk; an existing file is
    // replaced only once the new one is complete.
    const QString path = QDir(directory).filePath(QStringLiteral("langdump_en.txt"));
    writeFileAtomically(path, data);
    return path;
}
