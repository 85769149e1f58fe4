// The growable array under the record store: values kept through every way
// it grows, small and past the size from which large blocks are handled
// apart (a few MiB), up to tens of MiB; reserve, truncate and reset; copies
// that own their values and moves that hand the block over; a request too
// large for any machine refused without harm.
#include "core/GrowingArray.h"

#include <QTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

using namespace quillmere;

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

// The value stored at index `i`: differs from its neighbours in every byte,
// so a block copied short, shifted or doubled shows.
quint32 valueAt(std::size_t i) { return quint32(i * 2654435761u) ^ quint32(i >> 16); }

// The index of the first value that is not valueAt(i), or -1.
qint64 firstWrong(const GrowingArray<quint32> &array)
{
    std::size_t i = 0;
    for (const quint32 value : array) {
        if (value != valueAt(i))
            return qint64(i);
        ++i;
    }
    return i == array.size() ? -1 : qint64(i);
}

GrowingArray<quint32> filled(std::size_t count)
{
    GrowingArray<quint32> array;
    for (std::size_t i = 0; i < count; ++i)
        array.push_back(valueAt(i));
    return array;
}

// A value whose size is no power of two, as the record store's entries are.
struct Triple {
    qint32 a;
    qint32 b;
    qint32 c;
};

// A "count" column: an array below the large-block size and one above.
void addSmallAndLargeRows()
{
    QTest::addColumn<qulonglong>("count");
    QTest::newRow("small") << qulonglong(1000);
    QTest::newRow("large") << qulonglong(3 * kMiB);
}

bool sanitizedAllocator()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

class TestGrowingArray : public QObject {
    Q_OBJECT

private slots:
    // Every way of adding values, to a size below the large-block size, to
    // one that crosses it and to tens of MiB: the values are all there.
    void growsKeepingItsValues_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<qulonglong>("bytes");
        for (const char *way : {"push_back", "append in pieces", "room and commit"}) {
            QTest::addRow("%s, 1 KiB", way) << QString::fromLatin1(way) << qulonglong(1024);
            QTest::addRow("%s, 6 MiB, across the large-block size", way) << QString::fromLatin1(way) << qulonglong(6 * kMiB);
            QTest::addRow("%s, 40 MiB", way) << QString::fromLatin1(way) << qulonglong(40 * kMiB);
        }
    }
    void growsKeepingItsValues()
    {
        QFETCH(QString, way);
        QFETCH(qulonglong, bytes);
        const std::size_t count = std::size_t(bytes) / sizeof(quint32);
        GrowingArray<quint32> array;
        QVERIFY(array.empty());
        if (way == u"push_back") {
            array = filled(count);
        } else if (way == u"append in pieces") {
            // Pieces of an odd size, so the growth steps fall inside them.
            std::vector<quint32> piece;
            for (std::size_t at = 0; at < count; at += piece.size()) {
                piece.clear();
                for (std::size_t i = at; i < std::min(count, at + 4099); ++i)
                    piece.push_back(valueAt(i));
                array.append(piece.data(), piece.size());
            }
        } else {
            for (std::size_t at = 0; at < count;) {
                const std::size_t n = std::min<std::size_t>(count - at, 7 + at / 3);
                quint32 *room = array.room(n);
                for (std::size_t i = 0; i < n; ++i)
                    room[i] = valueAt(at + i);
                array.commit(n);
                at += n;
            }
        }
        QCOMPARE(array.size(), count);
        QVERIFY(!array.empty());
        QVERIFY(array.capacity() >= count);
        QCOMPARE(std::size_t(array.end() - array.begin()), count);
        QCOMPARE(firstWrong(array), qint64(-1));
        QCOMPARE(array[count - 1], valueAt(count - 1));
        const GrowingArray<quint32> &constant = array;
        QCOMPARE(constant.data(), array.data());
        QCOMPARE(constant[count / 2], valueAt(count / 2));
    }

    // Values whose size divides no page, grown value by value past the
    // large-block size: the capacity counts whole values and none is torn.
    void valuesOfAnOddSizeAcrossTheLargeBlockSize()
    {
        GrowingArray<Triple> array;
        const std::size_t count = 6 * kMiB / sizeof(Triple);
        for (std::size_t i = 0; i < count; ++i)
            array.push_back({qint32(i), -qint32(i), qint32(valueAt(i))});
        QVERIFY(array.capacity() >= count);
        for (std::size_t i = 0; i < count; ++i) {
            const Triple &t = array[i];
            if (t.a != qint32(i) || t.b != -qint32(i) || t.c != qint32(valueAt(i)))
                QFAIL(qPrintable(QStringLiteral("value %1 changed").arg(i)));
        }
    }

    // After reserve(n) the array holds n values without moving; a smaller
    // reserve changes nothing.
    void reserveMakesRoomThatIsKept_data()
    {
        QTest::addColumn<qulonglong>("before"); // values already held
        QTest::addColumn<qulonglong>("reserved");
        QTest::newRow("empty, small") << qulonglong(0) << qulonglong(100);
        QTest::newRow("small to small") << qulonglong(1000) << qulonglong(5000);
        QTest::newRow("small across the large-block size") << qulonglong(kMiB / 4) << qulonglong(2 * kMiB);
        QTest::newRow("large to larger") << qulonglong(2 * kMiB) << qulonglong(10 * kMiB);
        QTest::newRow("empty straight to large") << qulonglong(0) << qulonglong(3 * kMiB);
    }
    void reserveMakesRoomThatIsKept()
    {
        QFETCH(qulonglong, before);
        QFETCH(qulonglong, reserved);
        GrowingArray<quint32> array = filled(std::size_t(before));
        array.reserve(std::size_t(reserved));
        QCOMPARE(array.size(), std::size_t(before));
        QVERIFY(array.capacity() >= reserved);
        QCOMPARE(firstWrong(array), qint64(-1));

        const quint32 *block = array.data();
        const std::size_t capacity = array.capacity();
        array.reserve(std::size_t(reserved) / 2);
        array.reserve(0);
        QCOMPARE(array.data(), block);
        QCOMPARE(array.capacity(), capacity);
        for (std::size_t i = std::size_t(before); i < reserved; ++i)
            array.push_back(valueAt(i));
        QCOMPARE(array.data(), block);
        QCOMPARE(array.size(), std::size_t(reserved));
        QCOMPARE(firstWrong(array), qint64(-1));
    }

    // Truncating keeps the first values; values added afterwards take the
    // places of the dropped ones. Truncating to more than is held does
    // nothing.
    void truncateKeepsTheFirstValues_data()
    {
        addSmallAndLargeRows();
    }
    void truncateKeepsTheFirstValues()
    {
        QFETCH(qulonglong, count);
        GrowingArray<quint32> array = filled(std::size_t(count));
        array.truncate(std::size_t(count) + 1);
        QCOMPARE(array.size(), std::size_t(count));
        const std::size_t kept = std::size_t(count) / 3;
        array.truncate(kept);
        QCOMPARE(array.size(), kept);
        QCOMPARE(firstWrong(array), qint64(-1));
        array.push_back(7);
        QCOMPARE(array.size(), kept + 1);
        QCOMPARE(array[kept], 7u);
        array.truncate(0);
        QVERIFY(array.empty());
        QCOMPARE(array.begin(), array.end());
    }

    // reset empties the array and gives its memory back; the array is then
    // as good as new.
    void resetGivesTheMemoryBack_data()
    {
        addSmallAndLargeRows();
    }
    void resetGivesTheMemoryBack()
    {
        QFETCH(qulonglong, count);
        GrowingArray<quint32> array = filled(std::size_t(count));
        array.reset();
        QVERIFY(array.empty());
        QCOMPARE(array.capacity(), std::size_t(0));
        QCOMPARE(array.begin(), array.end());
        array = filled(std::size_t(count));
        QCOMPARE(array.size(), std::size_t(count));
        QCOMPARE(firstWrong(array), qint64(-1));
    }

    // A copy owns its values: changing either side leaves the other as it
    // was, whether made by construction or by assignment over a held array.
    void copiesOwnTheirValues_data()
    {
        QTest::addColumn<qulonglong>("count");
        QTest::addColumn<bool>("assigned");
        QTest::newRow("empty, constructed") << qulonglong(0) << false;
        QTest::newRow("small, constructed") << qulonglong(1000) << false;
        QTest::newRow("large, constructed") << qulonglong(3 * kMiB) << false;
        QTest::newRow("small, assigned") << qulonglong(1000) << true;
        QTest::newRow("large, assigned over a large array") << qulonglong(3 * kMiB) << true;
    }
    void copiesOwnTheirValues()
    {
        QFETCH(qulonglong, count);
        QFETCH(bool, assigned);
        const std::size_t n = std::size_t(count);
        GrowingArray<quint32> original = filled(n);
        GrowingArray<quint32> copy;
        if (assigned) {
            copy = filled(n + 5);
            copy = original;
        } else {
            copy = GrowingArray<quint32>(original);
        }
        QCOMPARE(copy.size(), n);
        QCOMPARE(firstWrong(copy), qint64(-1));
        if (n == 0)
            return;
        QVERIFY(copy.data() != original.data());
        copy[0] = ~valueAt(0);
        copy.push_back(1);
        original[n - 1] = ~valueAt(n - 1);
        QCOMPARE(original.size(), n);
        QCOMPARE(original[0], valueAt(0));
        QCOMPARE(copy[n - 1], valueAt(n - 1));
    }

    // Assigning an array to itself keeps it.
    void selfAssignmentKeepsTheValues()
    {
        GrowingArray<quint32> array = filled(3 * kMiB);
        GrowingArray<quint32> &same = array;
        array = same;
        QCOMPARE(array.size(), 3 * kMiB);
        QCOMPARE(firstWrong(array), qint64(-1));
    }

    // A move hands the block over, copying nothing; the array moved from is
    // empty and usable. Swapping exchanges the blocks.
    void movesHandTheBlockOver_data()
    {
        addSmallAndLargeRows();
    }
    void movesHandTheBlockOver()
    {
        QFETCH(qulonglong, count);
        const std::size_t n = std::size_t(count);
        GrowingArray<quint32> source = filled(n);
        const quint32 *block = source.data();

        GrowingArray<quint32> constructed(std::move(source));
        QCOMPARE(constructed.data(), block);
        QCOMPARE(constructed.size(), n);
        QVERIFY(source.empty()); // NOLINT(bugprone-use-after-move): moved-from state is promised
        QCOMPARE(source.capacity(), std::size_t(0));
        source.push_back(valueAt(0));
        QCOMPARE(source.size(), std::size_t(1));

        GrowingArray<quint32> assigned = filled(10);
        assigned = std::move(constructed);
        QCOMPARE(assigned.data(), block);
        QCOMPARE(firstWrong(assigned), qint64(-1));

        GrowingArray<quint32> other = filled(n / 2);
        const quint32 *otherBlock = other.data();
        std::swap(assigned, other);
        QCOMPARE(assigned.data(), otherBlock);
        QCOMPARE(other.data(), block);
        QCOMPARE(assigned.size(), n / 2);
        QCOMPARE(other.size(), n);
        QCOMPARE(firstWrong(assigned), qint64(-1));
        QCOMPARE(firstWrong(other), qint64(-1));
    }

    // Appending nothing, even from a null pointer, changes nothing.
    void appendingNothing()
    {
        GrowingArray<quint32> empty;
        empty.append(nullptr, 0);
        QVERIFY(empty.empty());
        GrowingArray<quint32> array = filled(10);
        array.append(nullptr, 0);
        QCOMPARE(array.size(), std::size_t(10));
        QCOMPARE(firstWrong(array), qint64(-1));
    }

    // A request no machine can meet throws std::bad_alloc and leaves the
    // array with its values, small or large.
    void impossibleSizeThrowsAndKeepsTheValues_data()
    {
        addSmallAndLargeRows();
    }
    void impossibleSizeThrowsAndKeepsTheValues()
    {
        if (sanitizedAllocator())
            QSKIP("the address sanitizer's allocator stops the program on such a request instead of failing it");
        QFETCH(qulonglong, count);
        GrowingArray<char> array;
        for (std::size_t i = 0; i < count; ++i)
            array.push_back(char(valueAt(i)));
        const std::size_t petabyte = std::size_t(1) << 50; // beyond any address space of today
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, array.reserve(petabyte));
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, array.room(petabyte));
        QCOMPARE(array.size(), std::size_t(count));
        for (std::size_t i = 0; i < count; ++i)
            if (array[i] != char(valueAt(i)))
                QFAIL(qPrintable(QStringLiteral("value %1 changed").arg(i)));
        array.push_back('x');
        QCOMPARE(array[std::size_t(count)], 'x');
    }

    // A count whose size in bytes wraps round must not give a small block.
    void sizeInBytesNeverWraps()
    {
        GrowingArray<quint64> array;
        array.push_back(7);
        const std::size_t wraps = (std::numeric_limits<std::size_t>::max() / sizeof(quint64)) + 2;
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, array.reserve(wraps));
        QCOMPARE(array.size(), std::size_t(1));
        QCOMPARE(array[0], quint64(7));
        QVERIFY(array.capacity() < wraps);
    }
};

QTEST_GUILESS_MAIN(TestGrowingArray)
#include "tst_core_growingarray.moc"
