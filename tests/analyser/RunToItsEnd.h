#pragma once
// Runs an operation that reports its end through a callback, with the event loop turning
// until it has (limitMs, 10 s unless told), then lets deferred deletions run so nothing of it
// outlives the test.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace analyser::test {

// start: begins the operation and must call the callback it is given once, with the result.
template<class Result>
Result RunToItsEnd(
    const std::function<void(std::function<void(Result)>)>& start, int limitMs = 10000)
{
    Result result {};
    bool ended = false;
    QEventLoop loop;
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    start([&](Result r) {
        result = r;
        ended = true;
        loop.quit();
    });
    if (!ended)
        loop.exec();
    EXPECT_TRUE(ended);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

} // namespace analyser::test
