// Saving when the disk lets us down: a device that stops accepting bytes, a
// full file system, a read-only folder, a read-only target, a folder that is
// not one. Every failure must raise an error naming the file, leave an
// existing file as it was and leave no temporary file behind.
#include "core/io/AtomicWrite.h"
#include "core/formats/GpxFile.h"
#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "core/QuillmereError.h"
#include "tests/support/FailingDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace quillmere;
using testsupport::FileSizeLimit;
using testsupport::ScopedMount;

namespace {

// Accepts `room` bytes in total, at most `perCall` per write, then fails
// like a device that was pulled or ran full.
class FailingDevice : public QIODevice {
public:
    FailingDevice(qint64 room, qint64 perCall) : room_(room), perCall_(perCall) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 n = std::min({len, perCall_, room_ - qint64(written.size())});
        if (n <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written.append(data, n);
        return n;
    }

private:
    qint64 room_;
    qint64 perCall_;
};

PoiList manyPois(int count)
{
    PoiList list;
    for (int i = 0; i < count; ++i)
        list.append({"A POI with a name long enough to fill the disk " + QByteArray::number(i),
                     "id-" + QByteArray::number(i), 1337770 + i, 5251627 - i});
    return list;
}

// Saves `count` POIs (4,000 are about 300 KB) with the writer named by
// `kind`; "raw" writes 75 bytes a POI.
void save(const QString &kind, const QString &fileName, int count = 4000)
{
    const PoiList list = manyPois(count);
    if (kind == u"ov2")
        SaveOV2(fileName, list, poiBounds(list), false);
    else if (kind == u"gpx")
        SaveGPX(fileName, list, poiBounds(list), QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC));
    else
        writeFileAtomically(fileName, QByteArray(75 * count, 'x'));
}

// The size of what save() writes.
qint64 savedSize(const QString &kind, int count)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"favourites.out"_qs); // GPX names the file inside
    save(kind, fileName, count);
    return QFileInfo(fileName).size();
}

// Fills the file system of `dir` until no byte more fits.
void fill(const QString &dir)
{
    QFile filler(dir + u"/filler"_qs);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contents(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QByteArray kOldContent = "the user's previous file, which must survive\n";

void writeOld(const QString &fileName)
{
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(kOldContent), kOldContent.size());
}

// Runs `save` expecting a QuillmereError that names the file; returns its text.
QString expectSaveError(const QString &kind, const QString &fileName, int count = 4000)
{
    try {
        save(kind, fileName, count);
    } catch (const QuillmereError &e) {
        return e.message();
    }
    return {};
}

// The data of the tests that run once per writer: column "kind".
void everyWriter()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"raw", "ov2", "gpx"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace

class TestSaveFailure : public QObject {
    Q_OBJECT

private slots:
    void writeAllReportsAFailingDevice_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<qint64>("perCall");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("ok");
        const qsizetype mib = qsizetype(1) << 20;
        QTest::newRow("fails at the first byte") << qint64(0) << qint64(1) << mib << false;
        QTest::newRow("fails in the third chunk") << qint64(2 * mib + 100) << qint64(mib) << 3 * mib << false;
        QTest::newRow("fails one byte short") << qint64(999) << qint64(1 << 30) << qsizetype(1000) << false;
        QTest::newRow("short writes are continued") << qint64(1 << 30) << qint64(7) << qsizetype(100000) << true;
        QTest::newRow("room for all") << qint64(4 * mib) << qint64(1 << 30) << 3 * mib << true;
    }
    void writeAllReportsAFailingDevice()
    {
        QFETCH(qint64, room);
        QFETCH(qint64, perCall);
        QFETCH(qsizetype, size);
        QFETCH(bool, ok);
        QByteArray data(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char(i * 7 % 251);
        FailingDevice device(room, perCall);
        QCOMPARE(writeAll(device, data), ok);
        // What went out is a prefix of the data, never garbage or a repeat.
        QVERIFY(data.startsWith(device.written));
        if (ok)
            QCOMPARE(device.written.size(), size);
    }

    void writeAllReportsAFullDevice()
    {
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        QVERIFY(!writeAll(full, QByteArray(4096, 'x')));
    }

    // Every writer over an existing file and into an empty folder, on a file
    // system that runs out of room part way: a large file fails during a
    // write, a small one only when its last bytes go out.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("existing");
        for (const char *kind : {"raw", "ov2", "gpx"}) {
            for (const int count : {1, 40, 4000}) {
                QTest::addRow("%s, %d POIs, over a file", kind, count) << QString::fromLatin1(kind) << count << true;
                QTest::addRow("%s, %d POIs, as a new file", kind, count) << QString::fromLatin1(kind) << count << false;
            }
        }
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const qint64 size = savedSize(kind, count);
        const QString target = dir.filePath(QStringLiteral("favourites.out"));
        if (existing)
            writeOld(target);
        const QStringList before = entries(dir.path());
        QString error;
        {
            // Room for all but the last few bytes.
            FileSizeLimit limit(rlim_t(std::max<qint64>(size - 10, 1)));
            error = expectSaveError(kind, target, count);
        }
        QVERIFY2(error.contains(target), qPrintable(error));
        QCOMPARE(entries(dir.path()), before);
        if (existing)
            QCOMPARE(contents(target), kOldContent);
        // With room again the same save works: the failure was the disk's.
        save(kind, target, count);
        QCOMPARE(QFileInfo(target).size(), size);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("favourites.out")});
    }

    // The same on a real, small file system that is full, or fills up part
    // way.
    void fullTmpfsKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("full");
        for (const char *kind : {"raw", "ov2", "gpx"}) {
            QTest::addRow("%s, 4000 POIs into 64 KiB", kind) << QString::fromLatin1(kind) << 4000 << false;
            for (const int count : {1, 40})
                QTest::addRow("%s, %d POIs, disk full", kind, count) << QString::fromLatin1(kind) << count << true;
        }
    }
    void fullTmpfsKeepsTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(bool, full);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ScopedMount mount;
        if (!mount.tmpfs(dir.path(), "size=64k"))
            QSKIP("cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)");
        const QString target = dir.filePath(QStringLiteral("favourites.out"));
        writeOld(target);
        QStringList before{QStringLiteral("favourites.out")};
        if (full) {
            fill(dir.path());
            before.append(QStringLiteral("filler"));
        }
        const QString error = expectSaveError(kind, target, count);
        QVERIFY2(error.contains(target), qPrintable(error));
        QCOMPARE(contents(target), kOldContent);
        QCOMPARE(entries(dir.path()), before);
    }

    void readOnlyFolder_data()
    {
        everyWriter();
    }
    void readOnlyFolder()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkdir(folder));
        const QString target = folder + QStringLiteral("/favourites.out");
        writeOld(target);
        // Root writes through permission bits; a read-only mount stops it.
        ScopedMount mount;
        if (geteuid() == 0) {
            if (!mount.readOnlyBind(folder))
                QSKIP("running as root without the right to mount: permission bits do not stop root");
        } else {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QString error = expectSaveError(kind, target);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(error.contains(target), qPrintable(error));
        QCOMPARE(contents(target), kOldContent);
        QCOMPARE(entries(folder), QStringList{QStringLiteral("favourites.out")});
    }

    // A read-only target is refused explicitly, so this holds for root too.
    void readOnlyTarget_data()
    {
        everyWriter();
    }
    void readOnlyTarget()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("favourites.out"));
        writeOld(target);
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QString error = expectSaveError(kind, target);
        QVERIFY2(error.contains(target), qPrintable(error));
        QCOMPARE(contents(target), kOldContent);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("favourites.out")});
    }

    // A folder that cannot exist (its parent is a file) fails for everyone.
    void folderIsAFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString notAFolder = dir.filePath(QStringLiteral("plain.txt"));
        writeOld(notAFolder);
        const QString target = notAFolder + QStringLiteral("/favourites.ov2");
        const QString error = expectSaveError(QStringLiteral("ov2"), target);
        QVERIFY2(error.contains(target), qPrintable(error));
        QCOMPARE(contents(notAFolder), kOldContent);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("plain.txt")});
    }
};

QTEST_GUILESS_MAIN(TestSaveFailure)
#include "tst_core_savefailure.moc"
