#pragma once
// Fetches one update-pointer document in the background.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QNetworkReply;

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject* parent = nullptr);

    // Starts fetching `url`; Loaded follows on the event loop. Only http and https addresses
    // are fetched; any other fails at once.
    void Fetch(const QUrl& url);

Q_SIGNALS:
    // `ok` is false for an address that is not http(s), a network or HTTP error, a time-out or
    // a document beyond the size limit.
    void Loaded(bool ok, const QByteArray& document);

private:
    void Finish(QNetworkReply* reply);

    QNetworkAccessManager network_;
};

bool IsWebAddress(const QUrl& url);
