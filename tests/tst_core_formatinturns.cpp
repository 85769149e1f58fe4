// Formatting a file's pieces on two threads: the pieces reach the sink
// whole and in order however unevenly the two threads take them, a failing
// sink stops the work, and an exception on either thread reaches the
// caller, with the helper always joined.
#include "core/io/FormatInTurns.h"

#include <QTest>

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace quillmere;

namespace {

QByteArray pieceText(qsizetype k) { return "piece " + QByteArray::number(k) + ';'; }

// Piece k's text; every few pieces take a while, so that the threads fall
// out of step and the buffers fill.
void formatSlowly(qsizetype k, QByteArray &into)
{
    if (k % 3 == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    into = pieceText(k);
}

} // namespace

class TestFormatInTurns : public QObject {
    Q_OBJECT

private slots:
    void piecesArriveInOrder_data()
    {
        QTest::addColumn<qsizetype>("pieces");
        QTest::newRow("none") << qsizetype(0);
        QTest::newRow("one") << qsizetype(1);
        QTest::newRow("too few for a second thread") << qsizetype(3);
        QTest::newRow("as many as the buffers") << kTurnBuffers;
        QTest::newRow("many") << qsizetype(200);
    }
    void piecesArriveInOrder()
    {
        QFETCH(qsizetype, pieces);
        QByteArray expected;
        for (qsizetype k = 0; k < pieces; ++k)
            expected += pieceText(k);
        QByteArray file;
        qsizetype calls = 0;
        QVERIFY(formatInTurns(pieces, formatSlowly, [&](QByteArrayView piece) {
            file += piece;
            ++calls;
            return true;
        }));
        QCOMPARE(file, expected);
        QCOMPARE(calls, pieces);
    }

    // The sink's first failure ends the work: nothing is handed on after it.
    void failingSinkStops()
    {
        qsizetype calls = 0;
        QVERIFY(!formatInTurns(100, formatSlowly, [&](QByteArrayView) { return ++calls < 10; }));
        QCOMPARE(calls, qsizetype(10));
    }

    // Which thread formats a piece depends on timing; every piece of a
    // range throws, so both threads meet one.
    void exceptionPassesOn()
    {
        const auto format = [](qsizetype k, QByteArray &into) {
            if (k >= 20)
                throw std::runtime_error("cannot format");
            formatSlowly(k, into);
        };
        for (int round = 0; round < 20; ++round) {
            qsizetype handedOn = 0;
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, formatInTurns(60, format, [&](QByteArrayView) {
                                         ++handedOn;
                                         return true;
                                     }));
            QVERIFY(handedOn <= 20);
        }
    }
};

QTEST_GUILESS_MAIN(TestFormatInTurns)
#include "tst_core_formatinturns.moc"
