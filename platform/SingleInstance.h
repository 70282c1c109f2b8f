#pragma once
// One running program per user. The first start holds a lock file and a local server in the
// user's runtime folder; a later start finds the lock, hands its file over to the server and
// ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

namespace platform {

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
    // instance and waits until it has been taken. While the first instance is still starting
    // (lock taken, server not yet listening) this retries until `patience` has passed.
    bool HandOver(const QString& path,
        std::chrono::milliseconds patience = std::chrono::milliseconds(5000)) const;

    QString ServerName() const { return serverName_; }

Q_SIGNALS:
    // Emitted in the first instance for each later start; `path` is empty when it named no
    // existing file.
    void HandedOver(const QString& path);

private:
    void Accept();

    QString serverName_;
    QLockFile lock_;
    QLocalServer server_;
    bool first_ = false;
};

} // namespace platform
