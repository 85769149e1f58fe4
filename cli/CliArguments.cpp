#include "cli/CliArguments.h"

#include "core/CompareLists.h"

#include <QCoreApplication>

namespace quillmere {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("quillmere-cli", text); }

struct CommandShape {
    const char *name;
    const char *synopsis;
    CliCommand command;
    int files;
    bool takesOutput; // -o and --within
};

constexpr CommandShape kCommands[] = {
    {"list", "list FILE", CliCommand::List, 1, false},
    {"convert", "convert IN OUT", CliCommand::Convert, 2, false},
    {"missing", "missing DUMP POIFILE [--within METRES] [-o OUT]", CliCommand::Missing, 2, true},
};

CliArguments usageError(const QString &what)
{
    CliArguments a;
    a.usageError = what;
    return a;
}

// The METRES of --within: a whole number 0 .. 100000 in plain digits.
bool parseMetres(const QString &text, int &metres)
{
    if (text.isEmpty() || text.size() > 6)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    metres = text.toInt();
    return metres <= kMaxCompareMetres;
}

} // namespace

CliArguments parseCliArguments(const QStringList &args)
{
    for (const QString &arg : args) {
        if (arg == u"--")
            break;
        if (arg == u"-h" || arg == u"--help")
            return {};
        if (arg == u"--version") {
            CliArguments a;
            a.command = CliCommand::Version;
            return a;
        }
    }
    if (args.isEmpty())
        return usageError(tr("No command given."));

    const CommandShape *shape = nullptr;
    for (const CommandShape &c : kCommands)
        if (args.first() == QLatin1String(c.name))
            shape = &c;
    if (!shape)
        return usageError(tr("Unknown command \"%1\".").arg(args.first()));

    CliArguments a;
    a.command = shape->command;
    bool optionsEnded = false;
    bool outputSeen = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!optionsEnded && arg == u"--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && shape->takesOutput && (arg == u"--within" || arg.startsWith(u"--within="))) {
            QString value;
            if (arg == u"--within") {
                if (i + 1 >= args.size())
                    return usageError(tr("The option --within needs a distance in metres."));
                value = args[++i];
            } else {
                value = arg.mid(9);
            }
            if (a.withinMetres >= 0)
                return usageError(tr("The option --within is given twice."));
            if (!parseMetres(value, a.withinMetres))
                return usageError(tr("The distance of --within must be a whole number of metres from 0 to 100000, "
                                     "not \"%1\".")
                                      .arg(value));
            continue;
        }
        if (!optionsEnded && arg.startsWith(u'-') && arg.size() > 1) {
            QString value;
            bool isOutput = false;
            if (arg == u"-o" || arg == u"--output") {
                isOutput = true;
                if (i + 1 >= args.size())
                    return usageError(tr("The option %1 needs a file name.").arg(arg));
                value = args[++i];
            } else if (arg.startsWith(u"--output=")) {
                isOutput = true;
                value = arg.mid(9);
            } else if (arg.startsWith(u"-o")) {
                isOutput = true;
                value = arg.mid(2);
            }
            if (!isOutput || !shape->takesOutput)
                return usageError(tr("Unknown option \"%1\" for the command %2.").arg(arg, QLatin1String(shape->name)));
            if (outputSeen)
                return usageError(tr("The option -o is given twice."));
            if (value.isEmpty())
                return usageError(tr("The option -o needs a file name."));
            outputSeen = true;
            a.output = value;
            continue;
        }
        a.files << arg;
    }
    if (a.files.size() != shape->files)
        return usageError(tr("Wrong number of file names for %1; it is used as: quillmere-cli %2")
                              .arg(QLatin1String(shape->name), QLatin1String(shape->synopsis)));
    return a;
}

QString cliUsage()
{
    return tr(R"(Usage: quillmere-cli COMMAND ARGUMENTS

Reads TomTom MyDrive backups and POI files, and writes POI files, with the
same rules as the Quillmere window.

Commands:
  list FILE
      Prints one line per POI of FILE, in file order:
        name<TAB>id<TAB>longitude<TAB>latitude
      Coordinates are integers in 0.00001 degree; name and ID are UTF-8, with
      backslash, tab, CR and LF written as \\, \t, \r and \n.
  convert IN OUT
      Writes all POIs of IN to OUT.
  missing DUMP POIFILE [--within METRES] [-o OUT]
      Prints, like list, the entries of DUMP that POIFILE lacks (an entry is
      present when POIFILE has a POI with the same ID, or else the same name;
      names and IDs are compared as their Windows-1252 bytes, or as the
      texts themselves where both have characters that Windows-1252 lacks).
      With --within, an entry is also present when POIFILE has a POI no more
      than METRES away (a whole number, 0 to 100000; 0 is off), and stderr
      tells how many entries were found each way:
        found by ID: A, by name: B, by distance: C
      With -o, also writes POIFILE's POIs followed by those entries to OUT.

Files are told apart by their extension (letter case ignored):
  .txt .json .gz   MyDrive backup (JSON, plain or gzip-compressed); read
                   (a GeoJSON FeatureCollection there is read as GeoJSON)
  .ov2             TomTom POI file; read and written
  .gpx             GPX file (waypoints); read and written
  .csv             CSV: a header with name, latitude, longitude and id
                   columns (or their usual other names, or Google's saved
                   lists with Title and URL), or TomTom's
                   longitude,latitude,name; comma, semicolon or tab; read
                   (UTF-8, Windows-1252 or UTF-16) and written (UTF-8)
  .kml             KML placemarks with a point; read and written
  .kmz             KML zipped; read
  .geojson         GeoJSON point and multipoint features (also Google
                   Takeout's saved places); read and written
  FILE, IN and DUMP may be any of these; POIFILE any but a backup.
  Names with characters that Windows-1252 lacks keep them in CSV, KML and
  GeoJSON files; OV2 and GPX files get the closest letter or "?".
  An existing OUT is replaced only once the new file is complete. GPX files
  record the time of writing; set SOURCE_DATE_EPOCH (a whole number of
  seconds since 1970, UTC, up to the end of the year 9999) to fix it. A
  command that writes refuses any other value before it reads anything.

Options:
  -o, --output OUT   the file that missing writes
      --within METRES  missing: places this near count as present
  -h, --help         shows this text
      --version      shows the version
  --                 ends the options (for file names beginning with "-")

Exit status: 0 done, 1 a file could not be read or written, 2 wrong usage
(also a malformed SOURCE_DATE_EPOCH).
A damaged OV2 file is read as far as possible, with a warning on stderr;
entries without usable coordinates (CSV rows, KML placemarks, GeoJSON
features) are skipped, and their number is told on stderr.

Examples:
  quillmere-cli list mydrive-backup.json
  quillmere-cli convert mydrive-backup.json.gz favourites.ov2
  quillmere-cli convert favourites.ov2 favourites.gpx
  quillmere-cli convert "Saved Places.json" favourites.ov2
  quillmere-cli convert places.kmz places.csv
  quillmere-cli missing mydrive-backup.json device.ov2
  quillmere-cli missing mydrive-backup.json device.ov2 -o device-new.ov2
  quillmere-cli missing mydrive-backup.json device.ov2 --within 50
)");
}

} // namespace quillmere
