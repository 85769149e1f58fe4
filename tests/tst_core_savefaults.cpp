// Every save made to fail at each of its system calls in turn, the way
// SQLite tests its I/O: creating the temporary file, each write (the
// first, one in the middle, the last), the data sync, the close, the link
// of an unnamed temporary file, the rename, the folder sync; with a full
// disk, an I/O error and a read-only file system; for every format written,
// for a device category (.ov2 and .bmp, replaced as a pair), for lists of
// 0, 1, a few hundred and 100,000 POIs, through the unnamed temporary file
// that Linux offers on ext4 and tmpfs and through the named one that FAT
// gets. In every case the old file is byte for byte as before, or the new
// one is complete; no temporary file is left; the error names the file.
#include "core/device/CategoryIcon.h"
#include "core/device/CategorySave.h"
#include "core/formats/PoiFormats.h"
#include "core/io/SystemCallFaults.h"
#include "core/PoiBounds.h"
#include "core/QuillmereError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <map>

using namespace quillmere;

namespace {

const QByteArray kOldPois = "the POIs the user had before, which must survive\n";
const QByteArray kOldIcon = "the icon the user had before\n";

PoiList listOf(int count)
{
    PoiList list;
    for (int i = 0; i < count; ++i)
        list.append("Place " + QByteArray::number(i) + (i % 3 ? " & Caf\xE9" : ""),
                    i % 2 ? "id-" + QByteArray::number(i) : QByteArray(), 1337770 + i * 7, 5251627 - i * 3);
    return list;
}

const PoiList &listOfSize(int count)
{
    static std::map<int, PoiList> lists;
    auto it = lists.find(count);
    if (it == lists.end())
        it = lists.emplace(count, listOf(count)).first;
    return it->second;
}

// "ov2", "ov2 indexed", "gpx", "csv", "kml", "geojson" or "category".
void save(const QString &how, const QString &folder, int count)
{
    const PoiList &list = listOfSize(count);
    if (how == u"category") {
        CategorySave category;
        category.mapFolder = folder;
        category.name = u"Favourites"_qs;
        category.icon = builtinIcon(u"star"_qs);
        category.replace = true;
        saveCategory(list, category);
        return;
    }
    const bool indexed = how == u"ov2 indexed";
    const QString fileName = folder + u"/favourites."_qs + (indexed ? u"ov2"_qs : how);
    WriteOptions options;
    options.bounds = poiBounds(list);
    options.time = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    options.ov2Index = indexed;
    formatForWriting(fileName)->write(fileName, list, options);
}

// The files a save writes, by name, as a save that works leaves them.
QStringList targets(const QString &how)
{
    if (how == u"category")
        return {u"Favourites.bmp"_qs, u"Favourites.ov2"_qs};
    return {u"favourites."_qs + (how == u"ov2 indexed" ? u"ov2"_qs : how)};
}

QByteArray contents(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Counts the calls of a save and fails the `occurrence`th call of `failing`
// with `error`; where `named` is set, every unnamed temporary file is
// refused as FAT refuses it.
struct FaultPlan {
    bool named = false;
    SystemCall failing = SystemCall::Write;
    int occurrence = 0; // 0: none fails
    int error = 0;
    std::map<SystemCall, int> seen;

    int operator()(SystemCall call)
    {
        if (named && call == SystemCall::CreateUnnamed)
            return EOPNOTSUPP;
        const int n = ++seen[call];
        return call == failing && n == occurrence ? error : 0;
    }
};

class FaultHook {
public:
    explicit FaultHook(FaultPlan &plan) { setSystemCallFaultHook([&plan](SystemCall c) { return plan(c); }); }
    ~FaultHook() { setSystemCallFaultHook({}); }
};

// What a save that works makes and which calls it makes: computed once
// per format, size and kind of temporary file.
struct CleanSave {
    QHash<QString, QByteArray> files;
    std::map<SystemCall, int> calls;
};

const CleanSave &cleanSave(const QString &how, int count, bool named)
{
    static QHash<QString, CleanSave> done;
    const QString key = how + u'/' + QString::number(count) + u'/' + QString::number(named);
    if (const auto it = done.constFind(key); it != done.cend())
        return *it;
    QTemporaryDir dir;
    FaultPlan plan;
    plan.named = named;
    {
        FaultHook hook(plan);
        save(how, dir.path(), count);
    }
    CleanSave clean;
    for (const QString &t : targets(how))
        clean.files.insert(t, contents(dir.filePath(t)));
    clean.calls = plan.seen;
    return *done.insert(key, clean);
}

const char *callName(SystemCall call)
{
    switch (call) {
    case SystemCall::CreateUnnamed: return "create-unnamed";
    case SystemCall::CreateNamed: return "create-named";
    case SystemCall::Write: return "write";
    case SystemCall::DataSync: return "fdatasync";
    case SystemCall::Close: return "close";
    case SystemCall::Link: return "link";
    case SystemCall::Rename: return "rename";
    case SystemCall::FolderSync: return "folder-fsync";
    }
    return "?";
}

const char *errorName(int error)
{
    return error == ENOSPC ? "ENOSPC" : error == EIO ? "EIO" : "EROFS";
}

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT

private slots:
    void everyCallFailsInTurn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("error");
        const char *kinds[] = {"ov2", "ov2 indexed", "gpx", "csv", "kml", "geojson", "category"};
        for (const char *how : kinds) {
            for (const int count : {0, 1, 300, 100000}) {
                // The largest list fails each call with one error, the
                // others with all three.
                const QList<int> errors = count == 100000 ? QList<int>{0} : QList<int>{ENOSPC, EIO, EROFS};
                for (const bool named : {false, true}) {
                    const CleanSave &clean = cleanSave(QString::fromLatin1(how), count, named);
                    for (const auto &[call, calls] : clean.calls) {
                        QList<int> occurrences{1, (calls + 1) / 2, calls};
                        occurrences.erase(std::unique(occurrences.begin(), occurrences.end()), occurrences.end());
                        for (const int occurrence : occurrences) {
                            for (int error : errors) {
                                if (error == 0) // one error each, in turn
                                    error = QList<int>{ENOSPC, EIO, EROFS}.at(occurrence % 3);
                                QTest::addRow("%s %d POIs, %s temporary file, %s #%d of %d fails with %s", how,
                                              count, named ? "named" : "unnamed", callName(call), occurrence,
                                              calls, errorName(error))
                                    << QString::fromLatin1(how) << count << named << int(call) << occurrence
                                    << error;
                            }
                        }
                    }
                }
            }
        }
    }
    void everyCallFailsInTurn()
    {
        QFETCH(QString, how);
        QFETCH(int, count);
        QFETCH(bool, named);
        QFETCH(int, call);
        QFETCH(int, occurrence);
        QFETCH(int, error);
        const CleanSave &clean = cleanSave(how, count, named);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList files = targets(how);
        QHash<QString, QByteArray> old;
        for (const QString &f : files) {
            old.insert(f, f.endsWith(u".bmp"_qs) ? kOldIcon : kOldPois);
            QFile out(dir.filePath(f));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(old.value(f));
        }

        FaultPlan plan;
        plan.named = named;
        plan.failing = SystemCall(call);
        plan.occurrence = occurrence;
        plan.error = error;
        QString message;
        {
            FaultHook hook(plan);
            try {
                save(how, dir.path(), count);
            } catch (const QuillmereError &e) {
                message = e.message();
            }
        }
        QVERIFY2(!message.isEmpty(), "the save reported success");
        // Nothing of ours is left, and each file is the old or the new one.
        QCOMPARE(entries(dir.path()), files);
        QStringList replaced;
        for (const QString &f : files) {
            const QByteArray now = contents(dir.filePath(f));
            if (now == clean.files.value(f))
                replaced << f;
            else
                QVERIFY2(now == old.value(f), qPrintable(f + u" is neither the old nor the new file"_qs));
        }
        // The message names the file and says what it left.
        bool named_ = false;
        for (const QString &f : files)
            named_ = named_ || message.contains(dir.filePath(f));
        QVERIFY2(named_, qPrintable(message));
        if (SystemCall(call) == SystemCall::FolderSync) {
            QCOMPARE(replaced, files);
            QVERIFY2(message.contains(u"was saved, but it may be lost"_qs), qPrintable(message));
        } else if (replaced.isEmpty()) {
            QVERIFY2(!message.contains(u"Only the icon"_qs), qPrintable(message));
        } else {
            QCOMPARE(replaced, QStringList{u"Favourites.bmp"_qs});
            QVERIFY2(message.contains(u"Only the icon"_qs), qPrintable(message));
        }
        if (error == EROFS && SystemCall(call) != SystemCall::FolderSync)
            QVERIFY2(message.contains(u"the file system is read-only"_qs), qPrintable(message));
    }

    // A new file gets 0666 less the umask, a replaced one keeps its mode,
    // and a symbolic link is followed: its target is replaced, the link
    // stays. Through either kind of temporary file.
    void keepsModesAndLinks_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("unnamed temporary file") << false;
        QTest::newRow("named temporary file") << true;
    }
    void keepsModesAndLinks()
    {
        QFETCH(bool, named);
        QTemporaryDir dir;
        FaultPlan plan;
        plan.named = named;
        FaultHook hook(plan);
        const mode_t mask = ::umask(0022);
        save(u"csv"_qs, dir.path(), 3);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dir.filePath(u"favourites.csv"_qs)).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0644));

        const QByteArray target = QFile::encodeName(dir.filePath(u"favourites.csv"_qs));
        QCOMPARE(::chmod(target.constData(), 0640), 0);
        save(u"csv"_qs, dir.path(), 5);
        QCOMPARE(::stat(target.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));

        // The list's file is a link into another folder.
        QVERIFY(QDir(dir.path()).mkdir(u"real"_qs));
        const QString real = dir.filePath(u"real/favourites.csv"_qs);
        QVERIFY(QFile::rename(dir.filePath(u"favourites.csv"_qs), real));
        QVERIFY(QFile::link(real, dir.filePath(u"favourites.csv"_qs)));
        save(u"csv"_qs, dir.path(), 7);
        ::umask(mask);
        QVERIFY(QFileInfo(dir.filePath(u"favourites.csv"_qs)).isSymLink());
        QCOMPARE(contents(real), cleanSave(u"csv"_qs, 7, named).files.value(u"favourites.csv"_qs));
        QCOMPARE(entries(dir.filePath(u"real"_qs)), QStringList{u"favourites.csv"_qs});
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_core_savefaults.moc"
