/*
 * Runs work on a worker thread and checks how its end is reported: on the main thread, with the
 * work's result and success, also when the work throws, and that the thread object then deletes
 * itself. RunToEnd starts the work and keeps an event loop running until the Terminated handler
 * has filled an Ending. The loop is needed because the report reaches the main thread through it.
 */
#include "app/Thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Ending {
    bool reported = false;
    bool onMainThread = false;
    // Starts as true, so a test that expects failure passes only if the handler has really stored
    // it.
    bool succeeded = true;
    int result = 0;
    bool workOnWorker = false;
};

// Starts the work, waits (with the event loop running) for the end report and returns what
// the termination handler saw.
Ending RunToEnd(Thread::Work work)
{
    Ending ending;
    QThread* workerThread = nullptr;
    QEventLoop loop;
    auto* thread = new Thread(
        [&](QWidget* form) {
            workerThread = QThread::currentThread();
            return work(form);
        },
        nullptr);
    QObject::connect(thread, &Thread::Terminated, &loop, [&](Thread* t) {
        ending.reported = true;
        ending.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        ending.succeeded = t->Succeeded();
        ending.result = t->Result();
        loop.quit();
    });
    // A report that never comes ends the loop after ten seconds, and reported is then still false.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    ending.workOnWorker = workerThread && workerThread != QCoreApplication::instance()->thread();
    return ending;
}

} // namespace

TEST(Thread, ReportsEndOnMainThreadWithResult)
{
    struct Case {
        int returned;
        bool succeeded;
    };
    for (const Case c : { Case { 0, true }, Case { 1, false }, Case { -7, false } }) {
        const Ending ending = RunToEnd([&](QWidget*) { return c.returned; });
        ASSERT_TRUE(ending.reported) << c.returned;
        EXPECT_TRUE(ending.onMainThread);
        EXPECT_TRUE(ending.workOnWorker);
        EXPECT_EQ(ending.succeeded, c.succeeded) << c.returned;
        EXPECT_EQ(ending.result, c.returned);
    }
}

TEST(Thread, WorkThatThrowsIsReportedAsFailed)
{
    const Ending ending = RunToEnd([](QWidget*) -> int { throw std::runtime_error("disk full"); });
    ASSERT_TRUE(ending.reported);
    EXPECT_FALSE(ending.succeeded);
    // The result alone looks like success here; only Succeeded tells the two apart.
    EXPECT_EQ(ending.result, 0);
}

TEST(Thread, FreesItselfAfterTheHandler)
{
    QEventLoop loop;
    QPointer<Thread> thread = new Thread([](QWidget*) { return 0; }, nullptr);
    QObject::connect(thread, &Thread::Terminated, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // A deferred deletion may still be queued once the loop has ended, so it is carried out here
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(thread.isNull());
}
