// Makes the pictures of README.md and docs/ from the real window in one
// language: make_screenshots LANG FOLDER. scripts/make-screenshots runs it
// for English, German and French under Xvfb. The window starts as the
// program starts it (the shell, lang=, the info window), opens a backup and
// a POI file made up here, and is pictured at each step; file dialogs and
// questions are answered from a script, so nothing waits for a user.
#include "app/Shell.h"
#include "app/TSplash.h"
#include "core/PoiBounds.h"
#include "core/device/CategoryIcon.h"
#include "core/formats/Ov2File.h"
#include "core/formats/PoiFormats.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/SidePanel.h"
#include "ui/TMain.h"
#include "ui/device/DeviceCategoriesDialog.h"
#include "ui/map/MapIntegration.h"
#include "ui/map/MapWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <initializer_list>

using namespace quillmere;

namespace {

struct Place {
    const char *name;
    const char *id;
    double lat;
    double lon;
};

// Favourites of someone who travels in Europe; the IDs look like MyDrive's.
const Place kFavourites[] = {
    {"Bäckerei Müller", "8d1f6a30-5b7e-4c2a-9f41-2e6b0c7d9a11", 49.79160, 9.92920},
    {"Café de Flore", "c4e2b7d9-0a13-4f6e-8b25-7d9e1f3a5c60", 48.85400, 2.33260},
    {"Musée d'Orsay", "3a7c91e4-66d2-4b80-a1f3-5c2e8d9b0f17", 48.85997, 2.32656},
    {"Residenz Würzburg", "5e02b4c8-91af-4d37-b6e0-2f8a7c1d3e95", 49.79290, 9.93880},
    {"Marktplatz Heidelberg", "7b3e9f02-d41c-4a8e-b6f5-1c2d3e4f5a6b", 49.41216, 8.71017},
    {"Zuhause Köln", "e1a4c7d0-2b5f-4e89-9c3a-6d8f0b2e4a71", 50.93750, 6.96028},
    {"Büro Strasbourg", "0f9e8d7c-6b5a-4938-8271-605f4e3d2c1b", 48.58392, 7.74553},
    {"Hotel Adlon", "2c4e6a8b-0d1f-4325-a7c9-e0b2d4f6a8c0", 52.51601, 13.38016},
    {"Schloss Neuschwanstein", "9a8b7c6d-5e4f-4031-92a1-b0c9d8e7f605", 47.55760, 10.74980},
    {"Rifugio Lagazuoi", "4d3c2b1a-0f9e-48d7-86c5-b4a3928170f6", 46.52790, 12.00950},
    {"Trattoria da Enzo", "6f5e4d3c-2b1a-4098-b7c6-d5e4f3a2b1c0", 41.88830, 12.47710},
    {"Parkhaus Hauptbahnhof", "1b2c3d4e-5f60-4718-a9b0-c1d2e3f4a5b6", 48.14070, 11.55870},
    {"Camping Lac d'Annecy", "a0b1c2d3-e4f5-4607-98a9-bacbdcedfe0f", 45.85180, 6.17360},
    {"Weingut Sonnenhof", "b1c2d3e4-f5a6-4718-89ab-cdef01234567", 49.96820, 7.90480},
    {"Château de Chambord", "c2d3e4f5-a6b7-4829-9abc-def012345678", 47.61610, 1.51700},
    {"Fischmarkt Hamburg", "d3e4f5a6-b7c8-493a-abcd-ef0123456789", 53.54420, 9.94860},
    {"Mont-Saint-Michel", "e4f5a6b7-c8d9-4a4b-bcde-f0123456789a", 48.63610, -1.51140},
    {"Tankstelle Autobahn A7", "f5a6b7c8-d9e0-4b5c-8def-0123456789ab", 50.55120, 9.67430},
    {"Ferienhaus Texel", "a6b7c8d9-e0f1-4c6d-9ef0-123456789abc", 53.05430, 4.79700},
    {"Oma und Opa", "b7c8d9e0-f1a2-4d7e-af01-23456789abcd", 51.33970, 12.37310},
    {"Zahnarzt Dr. Weiß", "c8d9e0f1-a2b3-4e8f-b012-3456789abcde", 50.11090, 8.68210},
    {"Sagrada Família", "d9e0f1a2-b3c4-4f90-8123-456789abcdef", 41.40360, 2.17440},
    {"Wiener Staatsoper", "e0f1a2b3-c4d5-4a01-9234-56789abcdef0", 48.20310, 16.36920},
    {"Karlsbrücke Prag", "f1a2b3c4-d5e6-4b12-a345-6789abcdef01", 50.08650, 14.41140},
    {"Bodensee Fähre Meersburg", "a2b3c4d5-e6f7-4c23-b456-789abcdef012", 47.69380, 9.27350},
    {"Skihütte Zermatt", "b3c4d5e6-f7a8-4d34-8567-89abcdef0123", 46.02070, 7.74910},
    {"Grand-Place Bruxelles", "c4d5e6f7-a8b9-4e45-9678-9abcdef01234", 50.84670, 4.35250},
    {"Freibad Stuttgart", "d5e6f7a8-b9c0-4f56-a789-abcdef012345", 48.78230, 9.17700},
};

// The device's POI file: some of the favourites (by ID or by name), and
// places that were put onto the device another way.
const Place kDevice[] = {
    {"Bäckerei Müller", "8d1f6a30-5b7e-4c2a-9f41-2e6b0c7d9a11", 49.79160, 9.92920},
    {"Musée d'Orsay", "3a7c91e4-66d2-4b80-a1f3-5c2e8d9b0f17", 48.85997, 2.32656},
    {"Marktplatz Heidelberg", "7b3e9f02-d41c-4a8e-b6f5-1c2d3e4f5a6b", 49.41216, 8.71017},
    {"Büro Strasbourg", "work", 48.58392, 7.74553},
    {"Hotel Adlon", "2c4e6a8b-0d1f-4325-a7c9-e0b2d4f6a8c0", 52.51601, 13.38016},
    {"Schloss Neuschwanstein", "9a8b7c6d-5e4f-4031-92a1-b0c9d8e7f605", 47.55760, 10.74980},
    {"Trattoria da Enzo", "6f5e4d3c-2b1a-4098-b7c6-d5e4f3a2b1c0", 41.88830, 12.47710},
    {"Fischmarkt Hamburg", "d3e4f5a6-b7c8-493a-abcd-ef0123456789", 53.54420, 9.94860},
    {"Oma und Opa", "home-2", 51.33970, 12.37310},
    {"Wiener Staatsoper", "e0f1a2b3-c4d5-4a01-9234-56789abcdef0", 48.20310, 16.36920},
    {"Grand-Place Bruxelles", "c4d5e6f7-a8b9-4e45-9678-9abcdef01234", 50.84670, 4.35250},
    {"Parkplatz Zentrum", "P-17", 48.77580, 9.18290},
    {"Blitzer B27 Tübingen", "cam-0412", 48.52100, 9.05760},
    {"Werkstatt Autohaus Keller", "", 49.00690, 8.40370},
    {"Rastplatz Aurach Nord", "", 49.24120, 10.63530},
    {"Ladesäule Marktplatz", "EV-3381", 48.40110, 9.98760},
};

QString json(const char *text) { return QString::fromUtf8(text).replace(u'"', QStringLiteral("\\\"")); }

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The places, each made into a JSON object by `entry`, separated by commas.
template <std::size_t N, typename Entry>
QString entries(const Place (&places)[N], Entry entry)
{
    QStringList out;
    for (const Place &p : places)
        out << entry(p);
    return out.join(QStringLiteral(",\n"));
}

// A MyDrive backup as the account's download holds it.
bool writeBackup(const QString &path)
{
    const QString list = entries(kFavourites, [](const Place &p) {
        return QStringLiteral("      {\"removed\": false, \"favorite\": {\"id\": \"%1\", \"name\": \"%2\", "
                              "\"location\": {\"longitude\": %3, \"latitude\": %4}}}")
            .arg(json(p.id), json(p.name))
            .arg(qRound(p.lon * 1e6))
            .arg(qRound(p.lat * 1e6));
    });
    return writeText(path, QStringLiteral("{\n  \"exportedAt\": \"2026-11-28T18:12:05Z\",\n  \"favorites\": {\n"
                                          "    \"favorites\": [\n%1\n    ]\n  }\n}\n")
                               .arg(list));
}

// The device's file, written by the program's own OV2 writer from GeoJSON.
bool writeDevice(const QString &folder, const QString &ov2)
{
    const QString list = entries(kDevice, [](const Place &p) {
        return QStringLiteral("{\"type\": \"Feature\", \"geometry\": {\"type\": \"Point\", \"coordinates\": [%1, %2]}, "
                              "\"properties\": {\"name\": \"%3\", \"id\": \"%4\"}}")
            .arg(p.lon, 0, 'f', 5)
            .arg(p.lat, 0, 'f', 5)
            .arg(json(p.name), json(p.id));
    });
    const QString text = QStringLiteral("{\"type\": \"FeatureCollection\", \"features\": [\n%1\n]}\n").arg(list);
    const QString geojson = folder + QStringLiteral("/device.geojson");
    if (!writeText(geojson, text))
        return false;
    const PoiFormat *in = formatForReading(geojson, ListSide::Pois);
    const PoiFormat *out = formatForWriting(ov2);
    if (!in || !out)
        return false;
    const LoadResult read = loadFile(*in, geojson);
    WriteOptions options;
    options.bounds = poiBounds(read.records);
    out->write(ov2, read.records, options);
    return true;
}

void settle() { QTest::qWait(400); }

// A device as a user's desktop mounts it, with the categories of someone
// who has used it for a while: their own, a downloaded speed-camera file
// (large and plain), and an old import that was cut off. Where /media/me
// cannot be made, a temporary folder stands in. The device's folder, and
// `madeMedia` set when the folder of the mounts was made here.
QString makeDevice(bool &madeMedia)
{
    QString media = QStringLiteral("/media/me");
    madeMedia = !QDir(media).exists();
    if (!QDir().mkpath(media)) {
        media = QDir::tempPath() + QStringLiteral("/media");
        madeMedia = !QDir(media).exists();
        QDir().mkpath(media);
    }
    qputenv("QUILLMERE_DEVICE_ROOTS", QFile::encodeName(media));
    const QString root = media + QStringLiteral("/GO 520");
    const QString map = root + QStringLiteral("/Europe");
    QDir().mkpath(map);
    const auto write = [](const QString &path, const QByteArray &data) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    };
    PoiList favourites;
    for (const Place &p : kDevice)
        favourites.append(QString::fromUtf8(p.name).toLatin1(), p.id, qRound(p.lon * 1e5), qRound(p.lat * 1e5));
    PoiList cameras;
    for (int i = 0; i < 2400; ++i)
        cameras.append(QByteArray("Blitzer ") + QByteArray::number(i + 1), {}, 600000 + (i * 7919) % 900000,
                       4750000 + (i * 6007) % 700000);
    PoiList cafes;
    for (int i : {1, 10, 21})
        cafes.append(QString::fromUtf8(kFavourites[i].name).toLatin1(), {}, qRound(kFavourites[i].lon * 1e5), qRound(kFavourites[i].lat * 1e5));
    // Bytes that start no record, where another tool's write went wrong.
    QByteArray old = formatOv2(favourites, poiBounds(favourites), false);
    old.insert(21, QByteArray("\x07\x07\x07\x07", 4)); // after the skipper record
    const bool ok = write(root + QStringLiteral("/ttgo.bif"), "CurrentMap=Europe\n") &&
                    write(map + QStringLiteral("/Favourites.ov2"), formatOv2Indexed(favourites, false)) &&
                    write(map + QStringLiteral("/Favourites.bmp"), builtinIcon(QStringLiteral("star"))) &&
                    write(map + QStringLiteral("/Speed cameras.ov2"), formatOv2(cameras, poiBounds(cameras), false)) &&
                    write(map + QStringLiteral("/Speed cameras.bmp"), builtinIcon(QStringLiteral("camera"))) &&
                    write(map + QStringLiteral("/Cafes.ov2"), formatOv2Indexed(cafes, false)) &&
                    write(map + QStringLiteral("/Cafes.bmp"), builtinIcon(QStringLiteral("food"))) &&
                    write(map + QStringLiteral("/Old import.ov2"), old);
    return ok ? root : QString();
}

// `base` with the windows that lie over it (a menu, a dialog) painted where
// the screen shows them.
QImage picture(QWidget &base, std::initializer_list<QWidget *> over = {})
{
    const QRect frame = base.geometry();
    QRect area = frame;
    for (QWidget *w : over)
        area |= w->geometry();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(base.palette().window().color());
    QPainter painter(&image);
    painter.drawPixmap(frame.topLeft() - area.topLeft(), base.grab());
    for (QWidget *w : over)
        painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    return image;
}

bool save(const QImage &image, const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Nothing of the user's settings (recent files, the map window's
    // place, the tiles switch) shows in the pictures.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_screenshots en|de|fr FOLDER\n");
        return 2;
    }
    const QString lang = args[1];
    const QString out = QDir(args[2]).absolutePath();
    // English pictures keep the names README.md has always used.
    const QString suffix = lang == QLatin1String("en") ? QString() : u'-' + lang;

    // The files as a user has them: a download and the device's file, in a
    // folder whose name reads well in the path labels.
    const QString folder = QDir::tempPath() + QStringLiteral("/TomTom");
    QDir().mkpath(folder);
    struct Remove {
        QString folder;
        ~Remove() { QDir(folder).removeRecursively(); }
    } remove{folder};
    const QString backup = folder + QStringLiteral("/mydrive-backup.json");
    const QString device = folder + QStringLiteral("/favourites.ov2");
    if (!writeBackup(backup) || !writeDevice(folder, device)) {
        std::fprintf(stderr, "cannot make the files\n");
        return 1;
    }

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    shell->splashInterval = 60000;
    if (!shell->start({QStringLiteral("lang=") + lang}, QApplication::applicationDirPath(), lang).run)
        return 1;
    settle();
    bool ok = true;
    if (lang == QLatin1String("en"))
        ok &= save(picture(main, {shell->Splash}), out, QStringLiteral("screenshot-info"));
    shell->Splash->close();
    settle();
    ok &= save(picture(main), out, QStringLiteral("screenshot-first-start-") + lang);

    dialogs.answerDialog([&](QDialog &help) {
        help.show();
        settle();
        ok &= save(picture(main, {&help}), out, QStringLiteral("screenshot-help-") + lang);
        return int(QDialog::Rejected);
    });
    main.mHelpClick();

    main.openFile(main.dumpSide(), backup);
    main.openFile(main.poiSide(), device);
    settle();
    ok &= save(picture(main), out, QStringLiteral("screenshot-main") + suffix);

    MapIntegration *map = main.findChild<MapIntegration *>();
    MapWindow *mapWindow = map ? map->showMap() : nullptr;
    if (mapWindow) {
        settle();
        ok &= save(picture(*mapWindow), out, QStringLiteral("screenshot-map") + suffix);
        mapWindow->close();
    } else {
        ok = false;
    }

    if (lang == QLatin1String("en")) {
        QTest::keyClicks(main.findField(main.dumpSide()), QStringLiteral("mu"));
        settle();
        ok &= save(picture(main), out, QStringLiteral("screenshot-filter"));
        main.findField(main.dumpSide())->clear();
    }

    // A copy to undo, then the Edit menu as a click on it opens it.
    for (int i = 0; i < 3; ++i)
        dialogs.answerQuestion(true);
    main.bCopyClick();
    main.activateWindow();
    main.menuBar()->setActiveAction(main.mEdit->menuAction());
    settle();
    ok &= save(picture(main, {main.mEdit}), out, QStringLiteral("screenshot-edit-menu") + suffix);
    main.mEdit->close();

    // "Categories on the device…" over a device, the speed cameras chosen.
    bool madeMedia = false;
    const QString deviceRoot = makeDevice(madeMedia);
    ok &= !deviceRoot.isEmpty();
    dialogs.answerDialog([&](QDialog &d) {
        auto &categories = static_cast<DeviceCategoriesDialog &>(d);
        categories.show();
        categories.select(QStringLiteral("Speed cameras"));
        settle();
        ok &= save(picture(categories), out, QStringLiteral("screenshot-device-categories-") + lang);
        return int(QDialog::Rejected);
    });
    main.mDeviceCategoriesClick();
    QDir(deviceRoot).removeRecursively();
    if (madeMedia)
        QDir().rmdir(QFileInfo(deviceRoot).absolutePath());

    if (dialogs.unanswered != 0 || !dialogs.log.filter(QStringLiteral("error")).isEmpty()) {
        std::fprintf(stderr, "unexpected dialogs: %s\n", qPrintable(dialogs.log.join(u'\n')));
        ok = false;
    }
    return ok ? 0 : 1;
}
