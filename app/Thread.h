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
