#pragma once
// One running program per user. The first start holds a lock file and a local server in the
// user's runtime folder; a later start finds the lock, hands its file over to the server and
// ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace platform {

// What became of a hand-over, as the later start hears it.
enum class HandOverAnswer : char {
    Taken = 1, // the running program took the file (or only came up, for no file)
    Closing = 2, // the running program is closing and opens nothing more
    None = 0, // no answer: no program was reached, or it went without answering
};
// Tells the later start what became of its hand-over; later calls do nothing.
using HandOverReply = std::function<void(HandOverAnswer answer)>;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the lock and the server inside the user's runtime folder.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process took the lock: no other instance of this user runs.
    bool IsFirst() const { return first_; }

    // First instance: starts taking hand-overs. A socket that a crashed run left behind is
    // removed first (the lock proves nobody else serves it).
    bool Listen();

    // Later start: hands `path` (empty: only bring the running window up) to the first
    // instance and waits for its answer, which comes once the program has dealt with the
    // hand-over: after the long work it may be busy with. While the first instance is still
    // starting (lock taken, server not yet listening) this retries until `patience` has passed.
    HandOverAnswer HandOver(const QString& path,
        std::chrono::milliseconds patience = std::chrono::milliseconds(5000)) const;
    // Later start whose program was closing: becomes the first instance once that program has
    // ended and let go of the lock, waiting at most `patience` (a program that frees millions of
    // records takes seconds to end).
    bool TakeOver(std::chrono::milliseconds patience = std::chrono::minutes(2));

    QString ServerName() const { return serverName_; }

Q_SIGNALS:
    // Emitted in the first instance for each later start; `path` is empty when it named no
    // existing file. The later start waits until `reply` is called, or its connection goes.
    void HandedOver(const QString& path, const platform::HandOverReply& reply);

private:
    void Accept();

    QString serverName_;
    QLockFile lock_;
    QLocalServer server_;
    bool first_ = false;
};

} // namespace platform
