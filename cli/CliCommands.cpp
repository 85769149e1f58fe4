/*
 * Carries out a parsed command line and turns its outcome into the exit status. runCliCommand()
 * picks the command; list, convert and missing run here on shared helpers that check formats,
 * load, warn and save, while the device commands and index return a status of their own. Results
 * go to stdout, warnings and errors to stderr. Helpers report failure by throwing QuillmereError,
 * which runCliCommand() prints and turns into status 1. The number of files is taken as checked by
 * parseCliArguments(), and args.usageError is not looked at here.
 */
#include "cli/CliCommands.h"

#include "core/CompareLists.h"
#include "core/formats/GpxFile.h"
#include "core/ListCommands.h"
#include "core/formats/PoiFormats.h"
#include "cli/DeviceCommands.h"
#include "cli/PoiLineWriter.h"
#include "core/QuillmereError.h"
#include "core/TOptions.h"
#include "core/PoiList.h"

#include <QCoreApplication>

#include <algorithm>
#include <new>

namespace quillmere {

using namespace quillmere;

namespace {

QString tr(const char *text) { return QCoreApplication::translate("quillmere-cli", text); }

void printMessage(const QString &message)
{
    // One line per message, even when a reason brings its own line breaks.
    QString line = message;
    // A CR LF pair becomes two blanks.
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    printText(stderr, u"quillmere-cli: "_qs + line + u'\n');
}

// The verb arrives already translated. One arg() call fills all places, so a file name that
// contains "%2" is printed as it is.
QString unknownExtension(const QString &verb, const QString &fileName, const QString &allowed)
{
    const QString ext = fileExtension(fileName);
    if (ext.isEmpty())
        return tr("Cannot %1 \"%2\": the file name has no extension (use %3).").arg(verb, fileName, allowed);
    return tr("Cannot %1 \"%2\": the extension \"%3\" is unknown (use %4).").arg(verb, fileName, ext, allowed);
}

// The format that the open command of `side` reads the file as; refuses a
// file it could not read, before any reading.
const PoiFormat &readFormat(const QString &fileName, ListSide side)
{
    // A null format means that this side cannot read the extension; callers get a reference and
    // need no null check.
    if (const PoiFormat *format = formatForReading(fileName, side))
        return *format;
    throw QuillmereError(unknownExtension(tr("read"), fileName, readableExtensions(side)));
}

// Refuses a target the save command could not write, before any reading.
const PoiFormat &writeFormat(const QString &fileName)
{
    if (const PoiFormat *format = formatForWriting(fileName))
        return *format;
    throw QuillmereError(unknownExtension(tr("write"), fileName, writableExtensions()));
}

// Reads a file as the open command of `side` does.
LoadResult load(const QString &fileName, ListSide side)
{
    // Damage and skipped entries only warn, and the command goes on with what was read. Unusable
    // content ends it.
    LoadResult result = loadFile(readFormat(fileName, side), fileName);
    if (result.damaged)
        printMessage(tr("warning: \"%1\": The file is damaged and some bytes were skipped.").arg(fileName));
    if (result.skippedWithoutCoordinates > 0)
        printMessage(tr("warning: \"%1\": entries skipped for lack of usable coordinates: %2.")
                         .arg(fileName)
                         .arg(result.skippedWithoutCoordinates));
    if (!result.usable)
        throw QuillmereError(tr("Cannot read \"%1\": the file holds no JSON.").arg(fileName));
    return result;
}

// Writes the whole list as the save command does: bounds over every POI,
// the writer chosen by extension, the rows' own texts for UTF-8 formats.
void save(const QString &fileName, const PoiList &list, const RowList &rows, bool ov2Index = false)
{
    // Thrown before the writer is called, so an existing target is left as it was when there is
    // nothing to save.
    if (list.isEmpty())
        throw QuillmereError(tr("Cannot write \"%1\": there are no POIs to save.").arg(fileName));
    saveList(writeFormat(fileName), fileName, list, &rows, TOptions{}, ov2Index);
}

void runList(const QString &fileName)
{
    const LoadResult side = load(fileName, ListSide::Favourites);
    PoiLineWriter out(stdout);
    // The tag is the position of a POI in the records and in the rows alike. An empty list prints
    // no lines and is no error.
    for (qsizetype tag = 0; tag < side.records.count(); ++tag)
        out.write(side.records, side.rows, tag);
    out.finish();
}

void runConvert(const QString &in, const QString &out, bool index)
{
    // Called only for its exception: a wrong extension of OUT is reported before a large IN is
    // read.
    writeFormat(out);
    const LoadResult side = load(in, ListSide::Favourites);
    save(out, side.records, side.rows, index);
}

void runMissing(const QString &dumpFile, const QString &poiFile, const QString &out, int withinMetres)
{
    // All names are checked up front, so a bad OUT does not show up only after both files were
    // read and compared.
    readFormat(dumpFile, ListSide::Favourites);
    readFormat(poiFile, ListSide::Pois);
    if (!out.isEmpty())
        writeFormat(out);
    LoadResult dump = load(dumpFile, ListSide::Favourites);
    LoadResult pois = load(poiFile, ListSide::Pois);
    // Leaves the entries of DUMP that were not found checked in dump.rows; the loop below and
    // copyChecked() rely on those marks. A distance of -1 (not given) becomes 0.
    const CompareCounts found =
        CompareLists(dump.rows, &dump.records, pois.rows, &pois.records, std::max(withinMetres, 0));
    // Tests the original value, so "--within 0" prints the counts although it compares as if the
    // option were absent.
    if (withinMetres >= 0)
        printText(stderr, u"found by ID: %1, by name: %2, by distance: %3\n"_qs.arg(found.byId).arg(found.byName).arg(found.byDistance));

    PoiLineWriter lines(stdout);
    for (qsizetype tag = 0; tag < dump.records.count(); ++tag)
        if (dump.rows.isRecordChecked(tag))
            lines.write(dump.records, dump.rows, tag);
    lines.finish();

    // The lines are already out by now, so they remain even if saving fails. With no POIs in
    // POIFILE and nothing missing, save() refuses the empty list and the status is 1.
    if (!out.isEmpty()) {
        copyChecked(dump.rows, dump.records, pois.rows, pois.records);
        save(out, pois.records, pois.rows);
    }
}

} // namespace

void printCliMessage(const QString &message) { printMessage(message); }

// Reads as list and convert do, with the same warnings and exceptions, for code outside this
// unnamed namespace.
LoadResult loadForCli(const QString &fileName) { return load(fileName, ListSide::Favourites); }

void printText(std::FILE *stream, const QString &text)
{
    // The length passed on is that of the UTF-8 bytes, which can exceed the number of characters.
    // Flushing each time keeps stdout and stderr in step when both go to one terminal.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

int runCliCommand(const CliArguments &args)
{
    // A command that writes a file refuses a clock it cannot honour before it
    // reads anything, so a reproducible build never gets an unpinned file.
    const bool writes = args.command == CliCommand::Convert ||
                        (args.command == CliCommand::Missing && !args.output.isEmpty());
    // missing without -o only prints, so a malformed time does not stop it.
    if (writes) {
        const PinnedTime pinned = sourceDateEpoch();
        if (!pinned.problem.isEmpty()) {
            printMessage(pinned.problem);
            return 2;
        }
    }
    try {
        // Commands that break end with status 0 below; those that return decide their status
        // themselves. Exceptions from either kind are caught here.
        switch (args.command) {
        case CliCommand::List:
            runList(args.files.at(0));
            break;
        case CliCommand::Convert:
            runConvert(args.files.at(0), args.files.at(1), args.index);
            break;
        case CliCommand::Devices:
            return runDevices();
        case CliCommand::Send:
            return runSend(args);
        case CliCommand::Categories:
            return runCategories(args);
        case CliCommand::Index:
            return runIndex(args);
        case CliCommand::Missing:
            runMissing(args.files.at(0), args.files.at(1), args.output, args.withinMetres);
            break;
        case CliCommand::Help:
        case CliCommand::Version:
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

} // namespace quillmere
