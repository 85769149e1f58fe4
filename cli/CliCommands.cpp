#include "CliCommands.h"

#include "DumpReader.h"
#include "GpxFile.h"
#include "ListCommands.h"
#include "Ov2File.h"
#include "PoiBounds.h"
#include "PoiFormats.h"
#include "PoiLineWriter.h"
#include "QuillmereError.h"
#include "TOptions.h"
#include "TPOIList.h"
#include "TRowList.h"

#include <QCoreApplication>

#include <new>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("quillmere-cli", text); }

// One side of the window without the window: the records and their rows.
struct TSide {
    TPOIList list;
    TRowList rows;
};

// Which open command's rules pick the reader.
enum class TSideRule { Dump, Poi };

void printMessage(const QString &message)
{
    // One line per message, even when a reason brings its own line breaks.
    QString line = message;
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    PrintText(stderr, u"quillmere-cli: "_qs + line + u'\n');
}

QString unknownExtension(const QString &verb, const QString &fileName, const QString &allowed)
{
    const QString ext = FileExtension(fileName);
    if (ext.isEmpty())
        return tr("Cannot %1 \"%2\": the file name has no extension (use %3).").arg(verb, fileName, allowed);
    return tr("Cannot %1 \"%2\": the extension \"%3\" is unknown (use %4).").arg(verb, fileName, ext, allowed);
}

// Ends the batch update that a reader leaves open, also when it throws.
class TEndUpdates {
public:
    explicit TEndUpdates(TRowList &rows) : rows_(rows) {}
    ~TEndUpdates()
    {
        while (rows_.inUpdate())
            rows_.endUpdate();
    }
    TEndUpdates(const TEndUpdates &) = delete;
    TEndUpdates &operator=(const TEndUpdates &) = delete;

private:
    TRowList &rows_;
};

TFileKind readKind(const QString &fileName, TSideRule rule)
{
    return rule == TSideRule::Dump ? DumpSideKind(fileName) : PoiSideKind(fileName);
}

// Refuses a file that the open command of that side could not read, before
// any reading.
void checkReadable(const QString &fileName, TSideRule rule)
{
    if (readKind(fileName, rule) == TFileKind::Unknown)
        throw QuillmereError(unknownExtension(tr("read"), fileName,
                                              rule == TSideRule::Dump ? u".ov2, .gpx, .txt, .json or .gz"_qs
                                                                      : u".ov2 or .gpx"_qs));
}

// Reads a file into a side, choosing the reader by extension as the open
// command of that side does.
void load(TSide &side, const QString &fileName, TSideRule rule)
{
    checkReadable(fileName, rule);
    TEndUpdates endUpdates(side.rows);
    switch (readKind(fileName, rule)) {
    case TFileKind::Ov2: {
        TLoadReport report;
        LoadOV2(side.rows, side.list, fileName, &report);
        if (report.damaged)
            printMessage(tr("warning: \"%1\": The file is damaged and some bytes were skipped.").arg(fileName));
        break;
    }
    case TFileKind::Gpx:
        LoadGPX(side.rows, side.list, fileName);
        break;
    case TFileKind::Dump:
        if (!LoadDump(side.rows, side.list, fileName))
            throw QuillmereError(tr("Cannot read \"%1\": the file holds no JSON.").arg(fileName));
        break;
    case TFileKind::Unknown:
        break;
    }
}

// Refuses a target the save command could not write, before any reading.
void checkSaveTarget(const QString &fileName)
{
    if (SaveKind(fileName) == TFileKind::Unknown)
        throw QuillmereError(unknownExtension(tr("write"), fileName, u".ov2 or .gpx"_qs));
}

// Writes the whole list as the save command does: bounds over every POI,
// the writer chosen by extension.
void save(const QString &fileName, const TPOIList &list)
{
    if (list.isEmpty())
        throw QuillmereError(tr("There are no POIs to save."));
    const TPOIBounds bounds = PoiBounds(list);
    if (SaveKind(fileName) == TFileKind::Ov2)
        SaveOV2(fileName, list, bounds, TOptions{}.NoExtEntries);
    else
        SaveGPX(fileName, list, bounds, WriteTime());
}

void runList(const QString &fileName)
{
    TSide side;
    load(side, fileName, TSideRule::Dump);
    TPoiLineWriter out(stdout);
    for (const TPOIData &poi : side.list)
        out.write(poi);
    out.finish();
}

void runConvert(const QString &in, const QString &out)
{
    checkSaveTarget(out);
    TSide side;
    load(side, in, TSideRule::Dump);
    side.rows.clear(); // not needed for writing; frees memory before the output is built
    save(out, side.list);
}

void runMissing(const QString &dumpFile, const QString &poiFile, const QString &out)
{
    checkReadable(dumpFile, TSideRule::Dump);
    checkReadable(poiFile, TSideRule::Poi);
    if (!out.isEmpty())
        checkSaveTarget(out);
    TSide dump;
    load(dump, dumpFile, TSideRule::Dump);
    TSide pois;
    load(pois, poiFile, TSideRule::Poi);
    CompareLists(dump.rows, &dump.list, pois.rows, &pois.list);

    TPoiLineWriter lines(stdout);
    for (qsizetype tag = 0; tag < dump.list.count(); ++tag)
        if (dump.rows.isRecordChecked(tag))
            lines.write(dump.list.at(tag));
    lines.finish();

    if (!out.isEmpty()) {
        CopyChecked(dump.rows, dump.list, pois.rows, pois.list);
        save(out, pois.list);
    }
}

} // namespace

void PrintText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

int RunCliCommand(const TCliArguments &args)
{
    try {
        switch (args.command) {
        case TCliCommand::List:
            runList(args.files.at(0));
            break;
        case TCliCommand::Convert:
            runConvert(args.files.at(0), args.files.at(1));
            break;
        case TCliCommand::Missing:
            runMissing(args.files.at(0), args.files.at(1), args.output);
            break;
        case TCliCommand::Help:
        case TCliCommand::Version:
            break;
        }
    } catch (const QuillmereError &e) {
        printMessage(e.message());
        return 1;
    } catch (const std::bad_alloc &) {
        printMessage(tr("Out of memory."));
        return 1;
    }
    return 0;
}
