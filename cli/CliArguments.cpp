/*
 * Turns the argument list of quillmere-cli into a CliArguments and builds the help text.
 * parseCliArguments() looks for help and version first, then finds the command's row in kCommands
 * and walks the remaining arguments once, with helpers moving its index past the values they take.
 * Checks that depend on the whole line, such as the number of file names or options that exclude
 * each other, wait until that walk is over. A mistake ends parsing at once with a fresh
 * CliArguments in which just usageError is filled, so half-parsed values never reach the caller.
 */
#include "cli/CliArguments.h"

#include "core/CompareLists.h"
#include "cli/DeviceCommands.h"
#include "core/formats/PoiFormats.h"

#include <QCoreApplication>

namespace quillmere {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("quillmere-cli", text); }

// What the parser has to know about a command apart from its own options. The synopsis is printed
// when the number of file names is wrong; cliUsage() spells the commands out separately, so a
// change to a command's arguments belongs in both places.
struct CommandShape {
    const char *name;
    const char *synopsis;
    CliCommand command;
    int files;        // -1: one or more
    bool takesOutput; // -o and --within
};

// Help and Version have no row, so the bare word "help" is an unknown command. A new command needs
// a row here, a case in runCliCommand() and its description in cliUsage(); options other than -o
// and --within are tied to their commands in takeCommandOption().
constexpr CommandShape kCommands[] = {
    {"list", "list FILE", CliCommand::List, 1, false},
    {"convert", "convert IN OUT", CliCommand::Convert, 2, false},
    {"missing", "missing DUMP POIFILE [--within METRES] [-o OUT]", CliCommand::Missing, 2, true},
    {"devices", "devices", CliCommand::Devices, 0, false},
    {"send",
     "send IN [--device ROOT] [--map MAPNAME] [--name NAME] [--icon IMAGE|builtin:NAME] [--replace] [--per-layer]",
     CliCommand::Send, 1, false},
    {"categories", "categories [--device ROOT] [--map MAPNAME]", CliCommand::Categories, 0, false},
    {"index", "index FILE.ov2 [FILE.ov2...] [--force]", CliCommand::Index, -1, false},
};

// The options of send, categories, convert and index beyond -o: "--device
// ROOT" or "--device=ROOT", and the flags. Returns false when `args[i]` is
// none of them; `error` is set when it is one but malformed.
bool takeCommandOption(CliCommand command, const QStringList &args, qsizetype &i, CliArguments &a, QString &error)
{
    const QString &arg = args[i];
    const bool send = command == CliCommand::Send;
    // The table points into `a`, so it is built anew for each call. A flag counts only together
    // with its own command: --force after send matches nothing here and ends as an unknown option.
    const struct {
        CliCommand command;
        const char16_t *name;
        bool *value;
    } flags[] = {{CliCommand::Convert, u"--index", &a.index},
                 {CliCommand::Send, u"--replace", &a.replace},
                 {CliCommand::Send, u"--per-layer", &a.perLayer},
                 {CliCommand::Index, u"--force", &a.force}};
    // Flags are compared whole, so "--force=1" is not one. Giving a flag twice just sets the same
    // bool again and is no error, unlike an option with a value.
    for (const auto &flag : flags) {
        if (command == flag.command && arg == QStringView(flag.name)) {
            *flag.value = true;
            return true;
        }
    }
    // Only send and categories have options with a value; for the other commands the caller goes
    // on to try -o and then reports an unknown option.
    if (!send && command != CliCommand::Categories)
        return false;
    const struct {
        QString name;
        QString *value;
        bool sendOnly;
    } valued[] = {{u"--device"_qs, &a.device, false},
                  {u"--map"_qs, &a.map, false},
                  {u"--name"_qs, &a.name, true},
                  {u"--icon"_qs, &a.icon, true}};
    for (const auto &option : valued) {
        // With categories, --name and --icon are passed over as if they did not exist, so the
        // caller reports them as unknown instead of storing a value that goes unused.
        if (option.sendOnly && !send)
            continue;
        QString value;
        bool given = false;
        if (arg == option.name) {
            // True together with an error means "recognised but wrong"; false would make the
            // caller call the option unknown.
            if (i + 1 >= args.size()) {
                error = tr("The option %1 needs a value.").arg(arg);
                return true;
            }
            // Moves the caller's index too, so the value is not read again as a file name. The
            // next argument is taken whatever it looks like: "--name --replace" gives the name
            // "--replace".
            value = args[++i];
            given = true;
        } else if (arg.startsWith(option.name + u'=')) {
            // Skips the name and the equals sign: for "--map=Europe" the name has 5 characters, so
            // the value starts at position 6. "--map=" gives an empty value, which is refused
            // below.
            value = arg.mid(option.name.size() + 1);
            given = true;
        }
        if (!given)
            continue;
        // --name is the one option here that may be empty, so an empty string in `a` cannot tell
        // whether it was given. nameGiven records that, and lets a second --name be noticed even
        // after --name "".
        const bool isName = option.name == u"--name";
        if (!option.value->isEmpty() || (isName && a.nameGiven))
            error = tr("The option %1 is given twice.").arg(option.name);
        else if (value.isEmpty() && !isName)
            error = tr("The option %1 needs a value.").arg(option.name);
        // An empty --name is kept as given: send refuses it with the reason.
        *option.value = value;
        // Once set it stays set, whatever options follow. The value above is stored even when
        // `error` was set, which does no harm because the caller then drops `a`.
        a.nameGiven = a.nameGiven || isName;
        return true;
    }
    return false;
}

// The command stays at its default, Help, so a caller must look at usageError before the command
// or a mistake would pass for a request for help.
CliArguments usageError(const QString &what)
{
    CliArguments a;
    a.usageError = what;
    return a;
}

// The METRES of --within: a whole number 0 .. 100000 in plain digits.
bool parseMetres(const QString &text, int &metres)
{
    // Six characters are enough for 100000 and keep the number at 999999 or below, so toInt()
    // cannot overflow. Leading zeros count towards the length: "000050" is 50, "0000050" is
    // refused.
    if (text.isEmpty() || text.size() > 6)
        return false;
    // toInt() alone would also take a sign or surrounding blanks, such as "+50". This loop refuses
    // them, and digits of other scripts as well.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    metres = text.toInt();
    // The number is already stored when it turns out too large, so `metres` may be used only after
    // a return of true.
    return metres <= kMaxCompareMetres;
}

} // namespace

// The order of the stages matters: help and version come before any complaint, the command before
// its options, and the number of files before the checks that index into `files`.
CliArguments parseCliArguments(const QStringList &args)
{
    // Looks at every argument up to "--", even one that would be an option's value: "send a.kml
    // --name --help" shows the help. Because this runs first, help is also given for a line that
    // is otherwise wrong.
    for (const QString &arg : args) {
        if (arg == u"--")
            break;
        // A default CliArguments has the command Help and no usageError.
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

    // The command must be the first argument. An option or "--" in its place is reported as an
    // unknown command.
    const CommandShape *shape = nullptr;
    for (const CommandShape &c : kCommands)
        if (args.first() == QLatin1String(c.name))
            shape = &c;
    if (!shape)
        return usageError(tr("Unknown command \"%1\".").arg(args.first()));

    CliArguments a;
    a.command = shape->command;
    // After the first "--" every argument is a file name, including a second "--".
    bool optionsEnded = false;
    bool outputSeen = false;
    // The index is also moved inside the loop, here and in takeCommandOption(), whenever an option
    // takes the argument after it as its value.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!optionsEnded && arg == u"--") {
            optionsEnded = true;
            continue;
        }
        // Has to stand before the general option branch, which does not know --within and would
        // refuse it. For a command without takesOutput it falls through to exactly that refusal.
        if (!optionsEnded && shape->takesOutput && (arg == u"--within" || arg.startsWith(u"--within="))) {
            QString value;
            if (arg == u"--within") {
                if (i + 1 >= args.size())
                    return usageError(tr("The option --within needs a distance in metres."));
                value = args[++i];
            } else {
                // "--within=" is 9 characters long, so "--within=50" leaves "50".
                value = arg.mid(9);
            }
            // The field starts at -1 and a valid distance is at least 0, so any value from 0 up
            // means the option was seen before; "--within 0" counts too.
            if (a.withinMetres >= 0)
                return usageError(tr("The option --within is given twice."));
            if (!parseMetres(value, a.withinMetres))
                return usageError(tr("The distance of --within must be a whole number of metres from 0 to 100000, "
                                     "not \"%1\".")
                                      .arg(value));
            continue;
        }
        // A lone "-" is not an option and goes into `files` as a name.
        if (!optionsEnded && arg.startsWith(u'-') && arg.size() > 1) {
            QString optionError;
            // Asked first, so that what is left is either a spelling of -o or unknown. An argument
            // it recognises may still be malformed, hence the look at the error text.
            if (takeCommandOption(shape->command, args, i, a, optionError)) {
                if (!optionError.isEmpty())
                    return usageError(optionError);
                continue;
            }
            QString value;
            bool isOutput = false;
            // Four spellings mean the same: "-o OUT", "--output OUT", "--output=OUT" and "-oOUT".
            // The bare "-o" must be tested before the prefix, which it would match as well,
            // leaving an empty value.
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
                // What follows the two characters is the name as it stands: "-onew.ov2" gives
                // "new.ov2".
                value = arg.mid(2);
            }
            // Refuses options of no known kind and also a well-formed -o for a command that writes
            // no such file, for instance "convert a b -o c".
            if (!isOutput || !shape->takesOutput)
                return usageError(tr("Unknown option \"%1\" for the command %2.").arg(arg, QLatin1String(shape->name)));
            if (outputSeen)
                return usageError(tr("The option -o is given twice."));
            // An empty output must not get through: in CliArguments it stands for "not given", and
            // missing would then write nothing without a word.
            if (value.isEmpty())
                return usageError(tr("The option -o needs a file name."));
            outputSeen = true;
            a.output = value;
            continue;
        }
        a.files << arg;
    }
    // With -1 one name is enough and there is no upper limit; otherwise the number must match
    // exactly. Later code, here and in runCliCommand(), uses files.at() on the strength of this
    // check.
    if (shape->files < 0 ? a.files.isEmpty() : a.files.size() != shape->files)
        return usageError(tr("Wrong number of file names for %1; it is used as: quillmere-cli %2")
                              .arg(QLatin1String(shape->name), QLatin1String(shape->synopsis)));
    // Only convert sets `index`, and convert has exactly two files by now, so at(1) is OUT and
    // exists.
    const PoiFormat *indexed = a.index ? formatForWriting(a.files.at(1)) : nullptr;
    // An unknown extension gives a null format, which is refused in the same way as a known format
    // that cannot be indexed.
    if (a.index && !(indexed && indexed->indexable))
        return usageError(tr("The option --index needs an .ov2 output file, not \"%1\".").arg(a.files.at(1)));
    // Tests nameGiven instead of the name, so that an empty --name is refused here too.
    if (a.perLayer && (a.nameGiven || !a.icon.isEmpty()))
        return usageError(tr("send --per-layer names each category after its layer and takes its icon from IN: "
                             "--name and --icon do not go with it."));
    // All names are checked before the command starts: with "index a.ov2 b.csv" the line is
    // refused and a.ov2 is not rewritten.
    if (a.command == CliCommand::Index) {
        for (const QString &file : a.files) {
            const PoiFormat *format = formatForWriting(file);
            if (!(format && format->indexable))
                return usageError(tr("index takes .ov2 files only, not \"%1\".").arg(file));
        }
    }
    return a;
}

// The text is a raw string, so line breaks and indentation reach the user as typed and backslashes
// are not escapes. A new "%" followed by a digit would be taken for a placeholder.
QString cliUsage()
{
    // The text runs on directly after %2, so a line break between the list of formats and "FILE,
    // IN and DUMP" must come from formatHelp().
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
      Without QUILLMERE_DEVICE_ROOTS, the root of every mounted volume
      (card, USB drive; not pseudo file systems) is searched too, wherever
      it is mounted.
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
  send IN --per-layer [--device ROOT] [--map MAPNAME] [--replace]
      Writes one category per layer of IN: each top-level folder of a KML
      or KMZ file (placemarks outside the folders form one more, named
      after the document), or the POIs of each value of a CSV column or
      GeoJSON property category, layer, folder or group. Each category is
      named after its layer, made safe as NAME above ("Layer 1", "Layer 2"
      ... where nothing is left of it, " 2", " 3" ... added where two layers
      give one name), with the icon most of its POIs use when the file holds
      that picture (a KMZ from Google My Maps does). A file without layers
      gives one category. Prints every path written, each .ov2 before its
      .bmp; when any of the categories exists, nothing is written without
      --replace.
  categories [--device ROOT] [--map MAPNAME]
      Prints one line per category on the device ROOT, or the only device
      found (the .ov2 files of the map folder, letter case ignored), sorted
      by name without regard to case:
        NAME<TAB>POIS<TAB>indexed|plain<TAB>ICON
      POIS is the number of POIs read; indexed means the POIs are grouped
      under skipper records of at most 64 POIs each, which keeps the file
      fast on the device; ICON is the absolute path of NAME.bmp, or "-".
      A damaged file is listed with the POIs that could be read, and one
      line on stderr names it and tells what is wrong.
  index FILE.ov2 [FILE.ov2...] [--force]
      Rewrites each file in place, indexed as send and convert --index
      write: every POI record is kept byte for byte (name, ID and the third
      string of extended records); deleted records and old skipper records
      go, and the order of the POIs may change. The file is replaced only
      once the new one is complete. A damaged file is refused and kept as
      it was; with --force, what could be read is written, and stderr says
      how many records were lost. With several files, a failure does not
      stop the others.

Files are told apart by their extension (letter case ignored):
%2  FILE, IN and DUMP may be any of these; POIFILE any but a backup.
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
                     (categories: the same)
  --map MAPNAME      send: the map folder on the device
                     (categories: the same)
  --name NAME        send: the category name
  --icon IMAGE|builtin:NAME
                     send: the category's icon
  --replace          send: replace an existing category
  --per-layer        send: one category per layer of IN
  --force            index: write what could be read of a damaged file
  -h, --help         shows this text
      --version      shows the version
  --                 ends the options (for file names beginning with "-")

Exit status: 0 done, 1 a file could not be read or written (send: also no
device, several devices without --device, no map, or a category that
exists), 2 wrong usage (also a malformed SOURCE_DATE_EPOCH, and for send a
NAME that is not allowed or an icon that cannot be read).
categories exits 1 as send does when it finds no device, several without
--device, or no map. index exits 1 when any file failed (also a damaged one
without --force), 2 for a file that is not .ov2, before any is touched.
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
  quillmere-cli send "My trip.kmz" --per-layer
  quillmere-cli categories --map Europe
  quillmere-cli index /media/$USER/GO/Europe/Speedcams.ov2
)")
        .arg(builtinIconList(), formatHelp());
}

} // namespace quillmere
