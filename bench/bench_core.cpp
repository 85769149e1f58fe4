// bench_core: generates benchmark data with the core's writers and measures
// the core and other programs. bench/run-benchmarks drives it; each mode
// prints one line of space-separated figures for the script to read.
//
//   bench_core generate-pois N OV2 GPX      N POIs written as OV2 and GPX
//   bench_core generate-dump N JSON         a MyDrive backup with N entries
//   bench_core measure [-r R] -- CMD ARG..  -> median_s min_s max_rss_kib median_cpu_s
//   bench_core read-dump FILE [-r R] [--source]
//                                           -> median_s min_s entries peak_rss_kib median_cpu_s
//                                              (--source: the entries read from the source text
//                                              throughout, as for a backup beyond simdjson's limits)
//   bench_core compare N [-r R] [--within M]
//                                           -> median_s min_s checked_left checked_right peak_rss_kib median_cpu_s
//                                              (--within: places within M metres count as present)
//   bench_core generate-map FILES N FOLDER  FILES plain OV2 files of N POIs each in FOLDER,
//                                           a device's map folder
//   bench_core write-ov2 N OUT [-r R] [--index]
//                                           -> median_s min_s peak_rss_kib median_cpu_s
//                                              (N POIs written as a plain or an indexed OV2; run
//                                              each in a process of its own to compare the peaks)
#include "bench/BenchData.h"
#include "bench/BenchMeasure.h"

#include "core/io/AtomicWrite.h"
#include "core/CompareLists.h"
#include "core/formats/dump/DumpReader.h"
#include "core/formats/GpxFile.h"
#include "core/formats/Ov2File.h"
#include "core/PoiAppend.h"
#include "core/PoiBounds.h"
#include "core/formats/PoiFormats.h"
#include "core/QuillmereError.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace quillmere;

namespace {

int usage()
{
    std::fputs("usage: bench_core generate-pois N OV2 GPX | generate-dump N JSON | generate-map FILES N FOLDER |\n"
               "       measure [-r R] -- CMD ARGS... | read-dump FILE [-r R] [--source] |\n"
               "       compare N [-r R] [--within M] | write-ov2 N OUT [-r R] [--index]\n",
               stderr);
    return 2;
}

// Takes "-r R" out of the arguments; 1 when absent.
int takeRepeat(QStringList &args)
{
    const qsizetype at = args.indexOf(u"-r"_qs);
    if (at < 0 || at + 1 >= args.size())
        return 1;
    const int repeat = std::max(1, args.at(at + 1).toInt());
    args.remove(at, 2);
    return repeat;
}

int generatePois(qsizetype count, const QString &ov2, const QString &gpx)
{
    const PoiList list = bench::makePois(count);
    const PoiBounds bounds = poiBounds(list);
    SaveOV2(ov2, list, bounds, false);
    SaveGPX(gpx, list, bounds, writeTime());
    return 0;
}

// The categories of a device's map: each file the same POIs, as plain OV2
// files (no index), which the listing reads whole.
int generateMap(int files, qsizetype count, const QString &folder)
{
    const PoiList list = bench::makePois(count);
    const PoiBounds bounds = poiBounds(list);
    for (int i = 0; i < files; ++i)
        SaveOV2(folder + u"/Category %1.ov2"_qs.arg(i + 1, 2, 10, QChar(u'0')), list, bounds, false);
    return 0;
}

int generateDump(qsizetype count, const QString &json)
{
    writeFileAtomically(json, bench::makeDump(count));
    return 0;
}

int measure(const QStringList &command, int repeat)
{
    std::vector<std::string> argv;
    for (const QString &a : command)
        argv.push_back(a.toStdString());
    std::vector<double> times;
    std::vector<double> cpuTimes;
    long maxRss = 0;
    for (int i = 0; i < repeat; ++i) {
        const bench::ChildRun run = bench::runChild(argv);
        if (run.exitCode != 0) {
            std::fprintf(stderr, "bench_core: %s failed (exit %d); run it by hand to see why\n", argv.front().c_str(),
                         run.exitCode);
            return 1;
        }
        times.push_back(run.seconds);
        cpuTimes.push_back(run.cpuSeconds);
        maxRss = std::max(maxRss, run.maxRssKib);
    }
    std::printf("%.3f %.3f %ld %.3f\n", bench::median(times), *std::min_element(times.begin(), times.end()), maxRss,
                bench::median(cpuTimes));
    return 0;
}

quillmere::LoadResult readDumpFromSource(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw QuillmereError(in.errorString());
    return quillmere::readDump(quillmere::readDumpBytes(in, file, quillmere::backupPacking(file)), file,
                               quillmere::DumpWalk::Source);
}

int readDump(const QString &file, int repeat, bool fromSource)
{
    std::vector<double> times;
    std::vector<double> cpuTimes;
    qsizetype entries = 0;
    for (int i = 0; i < repeat; ++i) {
        const double start = bench::now();
        const double startCpu = bench::threadCpu();
        const quillmere::LoadResult result = fromSource ? readDumpFromSource(file)
                                                        : quillmere::loadFile(*quillmere::formatForReading(
                                                                                  file, quillmere::ListSide::Favourites),
                                                                              file);
        cpuTimes.push_back(bench::threadCpu() - startCpu);
        times.push_back(bench::now() - start);
        if (!result.usable) {
            std::fputs("bench_core: the dump holds no JSON\n", stderr);
            return 1;
        }
        entries = result.records.count();
    }
    std::printf("%.3f %.3f %lld %ld %.3f\n", bench::median(times), *std::min_element(times.begin(), times.end()),
                static_cast<long long>(entries), bench::peakRssKib(), bench::median(cpuTimes));
    return 0;
}

// A scattered position over Europe for record `i`, the same on every run.
void positionOf(qsizetype i, qint32 &lon, qint32 &lat)
{
    quint64 h = quint64(i) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    lon = -1000000 + qint32(h % 4000000);
    lat = 3500000 + qint32((h >> 32) % 3500000);
}

// The CPU time of every thread of the process.
double processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Two sides of `count` records each, as after opening a backup and a POI
// file: a quarter of the POIs share an ID with a favourite, a quarter only a
// name, half match nothing by ID or name; of those, one half stands 20
// units (about 15 m) east of a favourite, the other half 0.5° away. With
// `withinMetres` 50 the first half is found by distance.
int compare(qsizetype count, int withinMetres, int repeat)
{
    PoiList left, right;
    RowList leftRows, rightRows;
    left.reserve(count);
    right.reserve(count);
    leftRows.reserve(count);
    rightRows.reserve(count);
    qint32 lon = 0, lat = 0;
    for (qsizetype i = 0; i < count; ++i) {
        positionOf(i, lon, lat);
        appendAnsiPoi(leftRows, left, "Favourite " + QByteArray::number(i), "fav-" + QByteArray::number(i), lon, lat);
    }
    for (qsizetype j = 0; j < count; ++j) {
        const qsizetype k = qsizetype((quint64(j) * 7919) % quint64(count)); // a permutation: 7919 is prime
        const QByteArray n = QByteArray::number(k);
        positionOf(k, lon, lat);
        if (j % 4 == 0)
            appendAnsiPoi(rightRows, right, "Renamed " + n, "fav-" + n, lon, lat);
        else if (j % 4 == 1)
            appendAnsiPoi(rightRows, right, "Favourite " + n, {}, lon, lat);
        else if (j % 4 == 2)
            appendAnsiPoi(rightRows, right, "Other " + n, "other-" + n, lon + 20, lat);
        else
            appendAnsiPoi(rightRows, right, "Other " + n, "other-" + n, lon + 50000, lat);
    }
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int i = 0; i < repeat; ++i) {
        const double start = bench::now();
        const double startCpu = processCpu(); // the distance step's thread too
        CompareLists(leftRows, &left, rightRows, &right, withinMetres);
        cpuTimes.push_back(processCpu() - startCpu);
        times.push_back(bench::now() - start);
    }
    std::printf("%.3f %.3f %lld %lld %ld %.3f\n", bench::median(times), *std::min_element(times.begin(), times.end()),
                static_cast<long long>(leftRows.checkedCount()), static_cast<long long>(rightRows.checkedCount()),
                bench::peakRssKib(), bench::median(cpuTimes));
    return 0;
}

// Takes "--within M" out of the arguments; 0 when absent.
int takeWithin(QStringList &args)
{
    const qsizetype at = args.indexOf(u"--within"_qs);
    if (at < 0 || at + 1 >= args.size())
        return 0;
    const int metres = std::clamp(args.at(at + 1).toInt(), 0, kMaxCompareMetres);
    args.remove(at, 2);
    return metres;
}

// The save of a device category without the device: the list is made
// first, so the peak is the list's plus what the writer adds.
int writeOv2(qsizetype count, const QString &out, int repeat, bool index)
{
    const PoiList list = bench::makePois(count);
    const PoiBounds bounds = poiBounds(list);
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int i = 0; i < repeat; ++i) {
        const double start = bench::now();
        const double startCpu = processCpu();
        if (index)
            SaveOV2Indexed(out, list, false);
        else
            SaveOV2(out, list, bounds, false);
        cpuTimes.push_back(processCpu() - startCpu);
        times.push_back(bench::now() - start);
    }
    std::printf("%.3f %.3f %ld %.3f\n", bench::median(times), *std::min_element(times.begin(), times.end()),
                bench::peakRssKib(), bench::median(cpuTimes));
    return 0;
}

int run(QStringList args)
{
    if (args.isEmpty())
        return usage();
    const QString mode = args.takeFirst();
    if (mode == u"measure") {
        const qsizetype dashes = args.indexOf(u"--"_qs);
        if (dashes < 0 || dashes + 1 >= args.size())
            return usage();
        QStringList options = args.mid(0, dashes);
        const int repeat = takeRepeat(options);
        return measure(args.mid(dashes + 1), repeat);
    }
    const int repeat = takeRepeat(args);
    const int within = takeWithin(args);
    if (mode == u"generate-pois" && args.size() == 3)
        return generatePois(args[0].toLongLong(), args[1], args[2]);
    if (mode == u"generate-map" && args.size() == 3)
        return generateMap(args[0].toInt(), args[1].toLongLong(), args[2]);
    if (mode == u"generate-dump" && args.size() == 2)
        return generateDump(args[0].toLongLong(), args[1]);
    if (mode == u"read-dump" && (args.size() == 1 || (args.size() == 2 && args[1] == u"--source")))
        return readDump(args[0], repeat, args.size() == 2);
    if (mode == u"compare" && args.size() == 1)
        return compare(args[0].toLongLong(), within, repeat);
    if (mode == u"write-ov2" && (args.size() == 2 || (args.size() == 3 && args[2] == u"--index")))
        return writeOv2(args[0].toLongLong(), args[1], repeat, args.size() == 3);
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    try {
        return run(args);
    } catch (const QuillmereError &e) {
        std::fprintf(stderr, "bench_core: %s\n", qPrintable(e.message()));
        return 1;
    }
}
