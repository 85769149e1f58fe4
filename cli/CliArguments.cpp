#include "cli/CliArguments.h"

#include "core/CompareLists.h"
#include "cli/DeviceCommands.h"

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
    {"devices", "devices", CliCommand::Devices, 0, false},
    {"send", "send IN [--device ROOT] [--map MAPNAME] [--name NAME] [--icon IMAGE|builtin:NAME] [--replace]",
     CliCommand::Send, 1, false},
};

// The options of send and convert beyond -o: "--device ROOT" or
// "--device=ROOT", and the flags. Returns false when `args[i]` is none of
// them; `error` is set when it is one but malformed.
bool takeCommandOption(CliCommand command, const QStringList &args, qsizetype &i, CliArguments &a, QString &error)
{
    const QString &arg = args[i];
    if (command == CliCommand::Convert && arg == u"--index") {
        a.index = true;
        return true;
    }
    if (command != CliCommand::Send)
        return false;
    if (arg == u"--replace") {
        a.replace = true;
        return true;
    }
    const struct {
        QString name;
        QString *value;
    } valued[] = {{u"--device"_qs, &a.device}, {u"--map"_qs, &a.map}, {u"--name"_qs, &a.name}, {u"--icon"_qs, &a.icon}};
    for (const auto &option : valued) {
        QString value;
        bool given = false;
        if (arg == option.name) {
            if (i + 1 >= args.size()) {
                error = tr("The option %1 needs a value.").arg(arg);
                return true;
            }
            value = args[++i];
            given = true;
        } else if (arg.startsWith(option.name + u'=')) {
            value = arg.mid(option.name.size() + 1);
            given = true;
        }
        if (!given)
            continue;
        const bool isName = option.name == u"--name";
        if (!option.value->isEmpty() || (isName && a.nameGiven))
            error = tr("The option %1 is given twice.").arg(option.name);
        else if (value.isEmpty() && !isName)
            error = tr("The option %1 needs a value.").arg(option.name);
        // An empty --name is kept as given: send refuses it with the reason.
        *option.value = value;
        a.nameGiven = a.nameGiven || isName;
        return true;
    }
    return false;
}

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
            QString optionError;
            if (takeCommandOption(shape->command, args, i, a, optionError)) {
                if (!optionError.isEmpty())
                    return usageError(optionError);
                continue;
            }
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
    if (a.index && !a.files.at(1).endsWith(u".ov2"_qs, Qt::CaseInsensitive))
        return usageError(tr("The option --index needs an .ov2 output file, not \"%1\".").arg(a.files.at(1)));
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
  convert IN OUT [--index]
      Writes all POIs of IN to OUT. With --index (OUT must be .ov2) the POIs
      are grouped by place under nested skipper records, which keeps large
      files fast on the device.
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
  devices
      Prints one line per TomTom device found, ROOT<TAB>MAPFOLDER (absolute
      paths; one line per map for a device with several maps and no current
      one). Devices are sought in /media/$USER, /run/media/$USER, /media and
      /mnt and the folders in them, or in the folders that
      QUILLMERE_DEVICE_ROOTS lists (separated by ":") instead.
  send IN [--device ROOT] [--map MAPNAME] [--name NAME]
          [--icon IMAGE|builtin:NAME] [--replace]
      Writes the POIs of IN as the category NAME onto the device ROOT, or the
      only device found: MAPFOLDER/NAME.ov2 (indexed) and, with --icon,
      MAPFOLDER/NAME.bmp. Prints the paths written, the .ov2 first. NAME
      defaults to IN's name without extension made ASCII-safe, or
      "Favourites"; it must be ASCII without <>:"/\|?* and not end in a dot
      or a blank. --map chooses the map on a device with several; an
      existing category (letter case ignored) is replaced only with
      --replace. IMAGE is a picture file (PNG, JPEG, SVG, BMP) scaled to
      22x22; builtin:NAME is one of the built-in icons: %1.
      Newer devices that sync only through MyDrive are not reachable as a
      drive: convert to a file and import it on the MyDrive web site.

Files are told apart by their extension (letter case ignored):
  .txt .json .gz   MyDrive backup (JSON, plain or gzip-compressed); read
                   (a GeoJSON FeatureCollection there is read as GeoJSON)
  .ov2             TomTom POI file; read and written
  .gpx             GPX file (waypoints); read and written
  .csv             CSV: a header with name, latitude, longitude and id
                   columns (or their usual other names, or Google's saved
                   lists with Title and URL), or TomTom's
                   longitude,latitude,name; comma, semicolon, tab or |; read
                   (UTF-8, Windows-1252 or UTF-16) and written (UTF-8)
  .kml             KML placemarks with a point; read and written
  .kmz             KML zipped; read (a .kml or .kmz file is read as
                   what its first bytes show)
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
  --index            convert: write an indexed OV2 file
  --device ROOT      send: the device's folder
  --map MAPNAME      send: the map folder on the device
  --name NAME        send: the category name
  --icon IMAGE|builtin:NAME
                     send: the category's icon
  --replace          send: replace an existing category
  -h, --help         shows this text
      --version      shows the version
  --                 ends the options (for file names beginning with "-")

Exit status: 0 done, 1 a file could not be read or written (send: also no
device, several devices without --device, no map, or a category that
exists), 2 wrong usage (also a malformed SOURCE_DATE_EPOCH, and for send a
NAME that is not allowed or an icon that cannot be read).
A damaged OV2 file is read as far as possible, with a warning on stderr;
entries without usable coordinates (GPX waypoints, CSV rows, KML
placemarks, GeoJSON features) are skipped, and their number is told
on stderr.

Examples:
  quillmere-cli list mydrive-backup.json
  quillmere-cli convert mydrive-backup.json.gz favourites.ov2
  quillmere-cli convert favourites.ov2 favourites.gpx
  quillmere-cli convert "Saved Places.json" favourites.ov2
  quillmere-cli convert places.kmz places.csv
  quillmere-cli missing mydrive-backup.json device.ov2
  quillmere-cli missing mydrive-backup.json device.ov2 -o device-new.ov2
  quillmere-cli missing mydrive-backup.json device.ov2 --within 50
  quillmere-cli convert mydrive-backup.json favourites.ov2 --index
  quillmere-cli devices
  quillmere-cli send mydrive-backup.json --name Favourites --icon builtin:star
)")
        .arg(builtinIconList());
}

} // namespace quillmere
