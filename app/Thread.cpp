#include "app/Thread.h"

#include <QMetaObject>

Thread::Thread(Work work, QWidget* form) : work_(std::move(work)), form_(form)
{
    worker_ = std::thread([this] { Execute(); });
}

Thread::~Thread()
{
    if (worker_.joinable())
        worker_.join();
}

void Thread::Execute()
{
    if (work_) {
        try {
            result_ = work_(form_);
            succeeded_ = result_ == 0;
        } catch (...) {
            // A failed operation is reported through Succeeded(); an exception must not end
            // the program from a worker.
            succeeded_ = false;
        }
    }
    // Queued: the handler runs in the owner's event loop, after the work has finished.
    QMetaObject::invokeMethod(this, &Thread::Finish, Qt::QueuedConnection);
}

void Thread::Finish()
{
    worker_.join();
    Q_EMIT Terminated(this);
    deleteLater();
}

void Thread::FinishNow()
{
    worker_.join();
    Q_EMIT Terminated(this);
    // Deleting it drops the end the worker queued.
    delete this;
}
