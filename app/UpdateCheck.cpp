#include "app/UpdateCheck.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// An update pointer is a few hundred bytes; anything far larger is not one.
constexpr qint64 MaxDocumentBytes = 1024 * 1024;
// A server that stops sending ends the check rather than keeping a request open all run.
constexpr int TransferTimeoutMs = 15000;
} // namespace

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

UpdateCheck::UpdateCheck(QObject* parent) : QObject(parent)
{
    // Redirects stay on http(s) and never go from https to http.
    network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void UpdateCheck::Fetch(const QUrl& url)
{
    if (!IsWebAddress(url)) {
        QTimer::singleShot(0, this, [this] { Q_EMIT Loaded(false, {}); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply* reply = network_.get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxDocumentBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Finish(reply); });
}

void UpdateCheck::Finish(QNetworkReply* reply)
{
    reply->deleteLater();
    const bool ok = reply->error() == QNetworkReply::NoError;
    Q_EMIT Loaded(ok, ok ? reply->readAll() : QByteArray());
}
