// A job on a thread of its own: its end can be waited for in steps (the
// window keeps painting meanwhile), what it throws reaches the caller that
// waits, and a task dropped without waiting still waits for its job, so no
// thread outlives what it works on.
#include "core/AsyncTask.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace quillmere;

namespace {

void takeAWhile() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

} // namespace

class TestAsyncTask : public QObject {
    Q_OBJECT

private slots:
    void waitsInSteps_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("ends") << false;
        QTest::newRow("throws") << true;
    }
    void waitsInSteps()
    {
        QFETCH(bool, throws);
        std::atomic<bool> ended = false;
        AsyncTask task([&] {
            takeAWhile();
            ended = true;
            if (throws)
                throw std::runtime_error("cannot");
        });
        QVERIFY(!task.waitFor(std::chrono::milliseconds(0)));
        while (!task.waitFor(std::chrono::milliseconds(1))) {
        }
        QVERIFY(ended);
        if (throws)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, task.wait());
        else
            task.wait();
    }

    void droppedTaskWaitsForItsJob()
    {
        std::atomic<bool> ended = false;
        {
            const AsyncTask dropped([&] {
                takeAWhile();
                ended = true;
                throw std::runtime_error("unseen");
            });
        }
        QVERIFY(ended);
    }
};

QTEST_GUILESS_MAIN(TestAsyncTask)
#include "tst_core_asynctask.moc"
