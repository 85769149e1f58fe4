/*
 * Finds devices, lists their maps and categories, re-indexes files, and writes POIs to a device as
 * categories. Listing categories and both forms of send settle first on one device and then on one
 * map folder, and throw when that choice is not unique. Send also loads the input, refuses one
 * without POIs, and hands records, name and icon to saveCategory. Results go to stdout, notes and
 * warnings to stderr. Failures of those steps reach the caller as QuillmereError, while the index
 * command handles them file by file and wrong usage of send ends inside runSend.
 */
#include "cli/DeviceCommands.h"

#include "cli/CliCommands.h"
#include "core/device/CategoryIcon.h"
#include "core/device/CategoryName.h"
#include "core/device/CategorySave.h"
#include "core/device/DeviceCategories.h"
#include "core/device/TomTomDevice.h"
#include "core/QuillmereError.h"
#include "core/TOptions.h"
#include "core/formats/PoiLayers.h"

#ifdef QUILLMERE_ICON_IMAGES
#include "icon/CategoryImage.h"

#include <QImage>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <new>
#include <fcntl.h>
#include <unistd.h>

namespace quillmere {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("quillmere-cli", text); }

// Thrown for what send refuses as wrong usage (exit 2).
struct SendUsageError {
    // Already translated, and printed as it stands. The type is separate from QuillmereError so
    // that runSend can tell exit 2 from the failures it passes on.
    QString message;
};

#ifdef QUILLMERE_ICON_IMAGES
// Sends what is written to standard error to nowhere while it lives.
class QuietStandardError {
public:
    // Redirects the descriptor itself, so output of C libraries is caught too. This holds for the
    // whole process: a message of our own printed during this object's life is lost as well.
    QuietStandardError()
    {
        // Flushed before the switch, so that text written earlier still reaches the real standard
        // error.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStandardError()
    {
        // Flushed while the descriptor still points to /dev/null; otherwise text held in the
        // buffer would appear after the restore.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    int saved_ = -1;
};
#endif

// Where devices were sought, for the message that none was found.
QString searched()
{
    const QString places = deviceSearchPlaces().join(u", "_qs);
    // With the variable set, the message names just the listed places; without it, the mounted
    // volumes are added.
    if (qEnvironmentVariableIsSet("QUILLMERE_DEVICE_ROOTS"))
        return places;
    return tr("%1 and the mounted volumes").arg(places);
}

// A name or path as one field of a tab-separated line: backslash, tab, CR
// and LF escaped as list escapes them.
QString field(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Zero means that the character goes out unchanged. A tab inside a name would otherwise
        // start a new field: the three characters a, tab, b become the four characters a,
        // backslash, t, b.
        const char16_t escaped = c == u'\\' ? u'\\' : c == u'\t' ? u't' : c == u'\r' ? u'r' : c == u'\n' ? u'n' : 0;
        if (escaped) {
            out += u'\\';
            out += QChar(escaped);
        } else {
            out += c;
        }
    }
    return out;
}

// Returns the icon's bitmap bytes, or an empty array when no icon was asked for. An unknown
// built-in name or an unreadable picture is thrown as SendUsageError, so this has to be called
// inside runSend's try block.
QByteArray iconFor(const QString &icon)
{
    if (icon.isEmpty())
        return {};
    if (icon.startsWith(u"builtin:"_qs)) {
        // The prefix has 8 characters, so "builtin:star" leaves "star".
        const QString name = icon.mid(8);
        const QByteArray bmp = builtinIcon(name);
        if (bmp.isEmpty())
            throw SendUsageError{tr("There is no built-in icon \"%1\"; the built-in icons are: %2.")
                                     .arg(name, builtinIconList())};
        return bmp;
    }
#ifdef QUILLMERE_ICON_IMAGES
    try {
        // The PNG library prints its own line about a damaged file before
        // the error reaches us; ours says it once.
        const QuietStandardError quiet;
        // If this throws, quiet is destroyed before the handler runs, so standard error is back by
        // the time the message is printed.
        return categoryIconFromFile(icon);
    } catch (const QuillmereError &e) {
        throw SendUsageError{e.message()};
    }
#else
    throw SendUsageError{tr("Cannot read \"%1\": this quillmere-cli is built without pictures; --icon takes "
                            "builtin:NAME only (%2).")
                             .arg(icon, builtinIconList())};
#endif
}

// A given root is checked directly, without a search. Otherwise the search must yield exactly one
// device; with several, the error lists their roots so that the user can copy one into --device.
TomTomDevice chooseDevice(const QString &root)
{
    if (!root.isEmpty()) {
        if (std::optional<TomTomDevice> device = deviceAt(root))
            return *device;
        throw QuillmereError(tr("\"%1\" is no TomTom device: it has no ttgo.bif or ttsystem.").arg(root));
    }
    const QList<TomTomDevice> devices = findDevices();
    if (devices.isEmpty())
        throw QuillmereError(tr("No TomTom device found (searched %1).").arg(searched()));
    if (devices.size() > 1) {
        QStringList roots;
        for (const TomTomDevice &d : devices)
            roots << d.root;
        throw QuillmereError(
            tr("Several TomTom devices found (%1); choose one with --device.").arg(roots.join(u", "_qs)));
    }
    return devices.first();
}

QString chooseMap(const TomTomDevice &device, const QString &map)
{
    if (!map.isEmpty()) {
        // The name is compared without regard to case, but the path returned has the device's own
        // spelling: --map europe finds a folder "Europe" and gives back ROOT/Europe.
        const QStringList folders = QDir(device.root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &f : folders)
            if (f.compare(map, Qt::CaseInsensitive) == 0)
                return QDir(device.root).filePath(f);
        throw QuillmereError(tr("The device \"%1\" has no map folder \"%2\".").arg(device.root, map));
    }
    if (device.mapFolders.isEmpty())
        throw QuillmereError(tr("The device \"%1\" has no map folder.").arg(device.root));
    if (device.mapFolders.size() > 1) {
        QStringList names;
        for (const QString &f : device.mapFolders)
            names << QFileInfo(f).fileName();
        throw QuillmereError(tr("The device \"%1\" has several maps (%2) and names no current one; "
                                "choose one with --map.")
                                 .arg(device.root, names.join(u", "_qs)));
    }
    return device.mapFolders.first();
}

} // namespace

int runCategories(const CliArguments &args)
{
    const TomTomDevice device = chooseDevice(args.device);
    const QList<DeviceCategory> categories = categoriesIn(chooseMap(device, args.map));
    QString out;
    for (const DeviceCategory &c : categories) {
        // Each line has four fields even without an icon, where "-" stands in the last one. A
        // category Cafe with 12 POIs, an index and no icon gives Cafe, 12, indexed and -,
        // separated by tabs.
        out += field(c.name) + u'\t' + QString::number(c.pois) + u'\t'
               + (c.indexed ? u"indexed"_qs : u"plain"_qs) + u'\t'
               + (c.iconPath.isEmpty() ? u"-"_qs : field(c.iconPath)) + u'\n';
        // A damaged category keeps its line in the output; the warning comes in addition and does
        // not change the status.
        if (!c.damage.isEmpty())
            printCliMessage(tr("warning: \"%1\": %2").arg(c.filePath, c.damage));
    }
    printText(stdout, out);
    return 0;
}

int runIndex(const CliArguments &args)
{
    int status = 0;
    for (const QString &file : args.files) {
        // The try block is inside the loop, so a file that fails sets the status to 1 and the
        // files after it are still processed. A later success does not reset the status.
        try {
            const ReindexResult result = reindexOv2File(file, args.force);
            if (!result.damage.isEmpty())
                printCliMessage(tr("warning: \"%1\": %2 Records lost: %3; POIs written: %4.")
                                    .arg(file, result.damage)
                                    .arg(result.lost)
                                    .arg(result.kept));
        } catch (const DamagedOv2Error &e) {
            printCliMessage(e.message() + u' ' + tr("Give --force to write the POIs that could be read."));
            status = 1;
        } catch (const QuillmereError &e) {
            printCliMessage(e.message());
            status = 1;
        } catch (const std::bad_alloc &) {
            // Running out of memory on one huge file is reported like any other failure, and the
            // next file gets its turn.
            printCliMessage(tr("Cannot re-index \"%1\": out of memory.").arg(file));
            status = 1;
        }
    }
    return status;
}

QString builtinIconList() { return builtinIconNames().join(u", "_qs); }

int runDevices()
{
    const QList<TomTomDevice> devices = findDevices();
    if (devices.isEmpty())
        printCliMessage(tr("No TomTom device found (searched %1).").arg(searched()));
    QString out;
    for (const TomTomDevice &device : devices) {
        // Such a device has no line on stdout, so this note is the one sign that it was found.
        if (device.mapFolders.isEmpty())
            printCliMessage(tr("The device \"%1\" has no map folder.").arg(device.root));
        for (const QString &map : device.mapFolders)
            out += device.root + u'\t' + map + u'\n';
    }
    printText(stdout, out);
    return 0;
}

namespace {

// The icon of a layer: its picture from the file made into the device's
// bitmap, or none (a picture that cannot be read gets a note).
QByteArray layerIcon(const LayerCategory &layer)
{
    if (layer.iconPicture.isEmpty())
        return {};
#ifdef QUILLMERE_ICON_IMAGES
    QImage image;
    {
        // The inner block ends the silence right after decoding. Without it, the note below about
        // an unreadable picture would go to /dev/null too.
        const QuietStandardError quiet;
        image = QImage::fromData(layer.iconPicture);
    }
    if (!image.isNull())
        return categoryIconFromImage(image);
    printCliMessage(tr("The icon \"%1\" of the layer \"%2\" is no picture that can be read; the category gets no icon.")
                        .arg(layer.iconHref, layer.name));
#endif
    // A build without pictures also ends here, without a note per layer, because runSendPerLayer
    // has already printed one for all of them.
    return {};
}

// send --per-layer: one category per layer of the file, each with its icon.
int runSendPerLayer(const CliArguments &args)
{
    const TomTomDevice device = chooseDevice(args.device);
    const QString mapFolder = chooseMap(device, args.map);
    const QString &fileName = args.files.at(0);
    const LoadResult in = loadForCli(fileName);
    if (in.records.isEmpty())
        throw QuillmereError(tr("\"%1\" holds no POIs to send.").arg(fileName));
    const QList<LayerCategory> layers = layerCategories(in.layers, in.records.count(), categoryNameForFile(fileName));
    // All layer names are checked before the first category is written, so a clash in the last
    // layer does not leave the earlier ones on the device. The error names every clash at once.
    if (!args.replace) {
        QStringList existing;
        for (const LayerCategory &layer : layers)
            if (const QString file = existingCategory(mapFolder, layer.name); !file.isEmpty())
                existing << file;
        if (!existing.isEmpty())
            throw QuillmereError(tr("Nothing was sent: these categories exist already (--replace replaces them): %1")
                                     .arg(existing.join(u", "_qs)));
    }
#ifndef QUILLMERE_ICON_IMAGES
    if (std::any_of(layers.cbegin(), layers.cend(), [](const LayerCategory &l) { return !l.iconPicture.isEmpty(); }))
        printCliMessage(tr("This quillmere-cli is built without pictures: the categories get no icons."));
#endif
    for (const LayerCategory &layer : layers) {
        PoiList list;
        list.reserve(layer.records.size());
        // A layer holds indexes into in.records, not POIs, so its records are copied into a list
        // of their own for saveCategory.
        for (const quint32 i : layer.records) {
            const PoiRef poi = in.records.at(i);
            list.append(poi.name, poi.id, poi.lon, poi.lat);
        }
        // The values are matched by position and must follow the member order of CategorySave.
        const CategorySave save{mapFolder, layer.name, layerIcon(layer), args.replace, TOptions{}.NoExtEntries};
        // Each category's paths are told once it is written, so a failure
        // later on leaves a true account of what is on the device.
        const CategorySaved saved = saveCategory(list, save);
        for (const QString &leftover : saved.leftovers)
            printCliMessage(tr("Removed \"%1\", left by an earlier save that was interrupted.").arg(leftover));
        printText(stdout, saved.written.join(u'\n') + u'\n');
    }
    return 0;
}

} // namespace

int runSend(const CliArguments &args)
{
    if (args.perLayer)
        return runSendPerLayer(args);
    CategorySave save;
    QByteArray icon;
    // Name and icon are settled before any device is sought, so wrong usage gives 2 even when no
    // device is connected. Errors after this block are not caught here.
    try {
        if (args.nameGiven) {
            // A name given by the user is checked and refused if not allowed; one derived from the
            // file name is used without this check.
            if (const QString problem = categoryNameProblem(args.name); !problem.isEmpty())
                throw SendUsageError{problem};
            save.name = args.name;
        } else {
            save.name = categoryNameForFile(args.files.at(0));
        }
        save.icon = iconFor(args.icon);
    } catch (const SendUsageError &e) {
        printCliMessage(e.message);
        return 2;
    }
    const TomTomDevice device = chooseDevice(args.device);
    save.mapFolder = chooseMap(device, args.map);
    save.replace = args.replace;
    save.noExtEntries = TOptions{}.NoExtEntries;
    const LoadResult in = loadForCli(args.files.at(0));
    // Checked before saveCategory, so an input without POIs does not touch the device, even with
    // --replace.
    if (in.records.isEmpty())
        throw QuillmereError(tr("\"%1\" holds no POIs to send.").arg(args.files.at(0)));
    const CategorySaved saved = saveCategory(in.records, save);
    for (const QString &leftover : saved.leftovers)
        printCliMessage(tr("Removed \"%1\", left by an earlier save that was interrupted.").arg(leftover));
    printText(stdout, saved.written.join(u'\n') + u'\n');
    return 0;
}

} // namespace quillmere
