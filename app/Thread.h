#pragma once

#include <QObject>

#include <functional>
#include <thread>

class QWidget;

// Runs one long operation of a dialog on a worker thread and reports its end on the main
// thread, so the dialog stays responsive meanwhile.
//
// The worker starts at construction. When the work has returned (or thrown), the object emits
// Terminated() on the thread it was created on and then deletes itself: a handler connected
// right after construction always runs first, and nobody may touch the object afterwards.
class Thread : public QObject {
    Q_OBJECT
public:
    using Work = std::function<int(QWidget*)>;

    Thread(Work work, QWidget* form);
    ~Thread() override;

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // 0 until the work has returned; then its result.
    int Result() const { return result_; }
    // True only when the work returned 0; false when it threw.
    bool Succeeded() const { return succeeded_; }

    // Waits until the work has returned and reports its end now, from the owner's thread, for
    // an owner that must not go on until the work is over (what it reads is about to go). The
    // object is gone when this returns; its queued end never comes.
    void FinishNow();

Q_SIGNALS:
    void Terminated(Thread* thread);

private:
    void Execute();
    void Finish();

    Work work_;
    QWidget* form_;
    int result_ = 0;
    bool succeeded_ = false;
    std::thread worker_;
};
