// bench_map: the map window's figures at scale, offscreen. Two sides of N
// generated POIs each (spread over Europe; the POI file is the favourites
// moved by about 100 m, so the two colours overlap as after a real
// compare, with every third row checked), and:
//   - building the layers (the point grids and checked counts),
//   - repainting a 1200 x 800 view (base map, grid, points, legend) at the
//     world, Europe, a region and a city: as it stands, panned by 40
//     pixels and zoomed one wheel notch; and the base map picture that
//     is made once the wheel rests,
//   - "places closer than 25 m" over N POIs, spread and crowded.
//
//   bench_map [N]        (default 1000000)
//
// Prints one line per figure: the median wall time of 5 runs and the CPU
// time of the thread in the same runs.
#include "bench/BenchData.h"
#include "bench/BenchMeasure.h"

#include "core/LoadResult.h"
#include "ui/map/MapLayer.h"
#include "ui/map/MapView.h"
#include "core/geo/NearbyPlaces.h"
#include "core/PoiSide.h"
#include "core/geo/WebMercator.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quillmere;

namespace {

struct Took {
    double wall = 0;
    double cpu = 0;
};

template <typename F>
Took median5(F &&f)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < 5; ++i) {
        const double t0 = bench::now(), c0 = bench::threadCpu();
        f();
        wall.push_back(bench::now() - t0);
        cpu.push_back(bench::threadCpu() - c0);
    }
    return {bench::median(wall), bench::median(cpu)};
}

void report(const char *label, Took t)
{
    std::printf("%-52s %8.1f ms  (CPU %.1f ms)\n", label, t.wall * 1000, t.cpu * 1000);
}

LoadResult sideOf(PoiList &&records, int checkEvery)
{
    LoadResult r;
    r.usable = true;
    for (qsizetype i = 0; i < records.count(); ++i)
        r.rows.appendPlainRow(i, true);
    r.records = std::move(records);
    for (qsizetype i = 0; i < r.records.count(); ++i)
        if (i % checkEvery != 0)
            r.rows.setRecordChecked(i, false);
    return r;
}

// N POIs in 500 towns of about 1 km: many within 25 m of another.
PoiList crowded(qsizetype n)
{
    PoiList list;
    list.reserve(n);
    quint64 s = 0x5eed;
    auto next = [&s] {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(s >> 33);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const qint32 town = qint32(i % 500);
        list.append("p", "", -500000 + (town % 25) * 120000 + qint32(next() % 1000),
                    3800000 + (town / 25) * 150000 + qint32(next() % 1000));
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype n = argc > 1 ? std::atoll(argv[1]) : 1000000;

    PoiSide favourites, pois;
    {
        PoiList left = bench::makePois(n);
        PoiList right;
        right.reserve(n);
        for (const PoiRef r : left)
            right.append(r.name, r.id, r.lon + 130, r.lat + 40);
        favourites.replace(sideOf(std::move(left), 3));
        pois.replace(sideOf(std::move(right), 3));
    }
    std::printf("bench_map: %lld + %lld POIs\n", static_cast<long long>(n), static_cast<long long>(n));

    std::unique_ptr<MapLayer> leftLayer, rightLayer;
    report("build both layers (point grids, checked counts)", median5([&] {
               leftLayer = std::make_unique<MapLayer>(favourites);
               rightLayer = std::make_unique<MapLayer>(pois);
               leftLayer->grid(); // made on first use
               rightLayer->grid();
           }));
    MapView view(*leftLayer, *rightLayer);
    view.resize(1200, 800);
    view.render();
    // The same views without points: what the base map, grid and legend cost.
    PoiSide none1, none2;
    MapLayer empty1(none1), empty2(none2);
    MapView bare(empty1, empty2);
    bare.resize(1200, 800);

    struct Place {
        const char *name;
        double lon, lat, zoom;
    };
    const Place places[] = {{"world", 10, 30, 2.2}, {"Europe", 10, 52, 4.5}, {"region", 8.5, 47.4, 8},
                            {"city", 8.54, 47.37, 13}};
    for (const Place &p : places) {
        const double x = mercator::xFromLongitude(p.lon), y = mercator::yFromLatitude(p.lat);
        view.setView(x, y, p.zoom);
        char label[96];
        std::snprintf(label, sizeof label, "repaint, %s (zoom %.1f)", p.name, p.zoom);
        report(label, median5([&] { view.render(); }));
        std::printf("    marks drawn: %lld\n", static_cast<long long>(view.lastMarks()));
        bare.setView(x, y, p.zoom);
        std::snprintf(label, sizeof label, "  the same without points, %s", p.name);
        report(label, median5([&] { bare.render(); }));
        std::snprintf(label, sizeof label, "pan 40 px and repaint, %s", p.name);
        int step = 0;
        report(label, median5([&] {
                   const double dx = (++step % 2 ? 40 : -40) / view.viewport().scale;
                   view.setView(view.viewport().centreX + dx, y, p.zoom);
                   view.render();
               }));
        std::snprintf(label, sizeof label, "zoom one notch and repaint, %s", p.name);
        step = 0;
        report(label, median5([&] {
                   view.setView(x, y, p.zoom + (++step % 2 ? 0.5 : 0));
                   view.render();
               }));
        std::snprintf(label, sizeof label, "  base map redrawn once the wheel rests, %s", p.name);
        report(label, median5([&] { view.renderBase(); }));
    }

    std::vector<qint32> near;
    report("places closer than 25 m, spread", median5([&] { near = placesCloserThan(favourites.records(), 25); }));
    std::printf("    found: %lld\n", static_cast<long long>(near.size()));
    const PoiList towns = crowded(n);
    report("places closer than 25 m, 500 towns", median5([&] { near = placesCloserThan(towns, 25); }));
    std::printf("    found: %lld\n", static_cast<long long>(near.size()));
    std::printf("peak memory %ld MiB\n", bench::peakRssKib() / 1024);
    return 0;
}
