#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

namespace platform {
namespace {

// A hand-over is a 32-bit big-endian byte count and the path in UTF-8; the first instance
// answers one byte (a HandOverAnswer) once it has dealt with it, before it opens anything. A
// path longer than this is no path.
constexpr quint32 MaxPathBytes = 64 * 1024;

QString RuntimeFolder()
{
    // Per user: $XDG_RUNTIME_DIR, or a private folder Qt makes under /tmp.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), serverName_(QDir(RuntimeFolder()).filePath(key)),
      lock_(serverName_ + ".lock")
{
    // The lock names the process that holds it; a lock whose process is gone is taken over.
    lock_.setStaleLockTime(0);
    first_ = lock_.tryLock(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
}

SingleInstance::~SingleInstance()
{
    server_.close();
    if (first_)
        lock_.unlock();
}

bool SingleInstance::Listen()
{
    if (!first_)
        return false;
    QLocalServer::removeServer(serverName_);
    return server_.listen(serverName_);
}

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto take = [this, socket] {
            if (socket->property("done").toBool())
                return;
            if (socket->bytesAvailable() < qint64(sizeof(quint32)))
                return;
            QDataStream header(socket->peek(sizeof(quint32)));
            quint32 size = 0;
            header >> size;
            if (size > MaxPathBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(sizeof(quint32) + size))
                return;
            socket->skip(sizeof(quint32));
            const QString path = QString::fromUtf8(socket->read(size));
            socket->setProperty("done", true);
            // A peer that went away before its answer is no fault.
            const HandOverReply reply = [socket = QPointer<QLocalSocket>(socket)](
                                            HandOverAnswer answer) {
                if (!socket || socket->property("answered").toBool() ||
                    socket->state() != QLocalSocket::ConnectedState)
                    return;
                socket->setProperty("answered", true);
                const char byte = char(answer);
                socket->write(&byte, 1);
                socket->flush();
                socket->disconnectFromServer();
            };
            QMetaObject::invokeMethod(
                this, [this, path, reply] { Q_EMIT HandedOver(path, reply); },
                Qt::QueuedConnection);
        };
        connect(socket, &QLocalSocket::readyRead, this, take);
        // The whole message may have arrived before the connection was taken.
        take();
    }
}

HandOverAnswer SingleInstance::HandOver(
    const QString& path, std::chrono::milliseconds patience) const
{
    QByteArray message;
    {
        const QByteArray bytes = path.toUtf8();
        QDataStream out(&message, QIODevice::WriteOnly);
        out << quint32(bytes.size());
        message.append(bytes);
    }
    const QDeadlineTimer deadline(patience);
    do {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(200)) {
            socket.write(message);
            if (!socket.waitForBytesWritten(2000))
                return HandOverAnswer::None;
            // The first instance answers once it has dealt with the path, which may wait for
            // long work; its connection lives as long as it does.
            while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState)
                socket.waitForReadyRead(1000);
            const QByteArray answer = socket.read(1);
            if (answer == QByteArray(1, char(HandOverAnswer::Taken)))
                return HandOverAnswer::Taken;
            if (answer == QByteArray(1, char(HandOverAnswer::Closing)))
                return HandOverAnswer::Closing;
            return HandOverAnswer::None;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return HandOverAnswer::None;
}

bool SingleInstance::TakeOver(std::chrono::milliseconds patience)
{
    if (!first_)
        first_ = lock_.tryLock(int(patience.count()));
    return first_;
}

} // namespace platform
