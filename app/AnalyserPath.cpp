#include "app/AnalyserPath.h"

#include "app/AnalyserDownload.h"
#include "app/AnalyserExports.h"
#include "app/Translation.h"

#include <QApplication>
#include <QCursor>
#include <QDir>

#include <array>

namespace analyser {

std::array<QString, 2> SplitIdentity(const QString& idText)
{
    const QStringList parts = idText.split(QLatin1Char(';'));
    return { parts.value(0), parts.size() > 1 ? parts.value(1) : QString() };
}

namespace {

// What the road does once the worker has ended.
void FinishDownload(const AnalyserDownload& download, const QString& tempFolder,
    AnalyserPathHost& host, DrexoQ5x_Disconnect_t disconnect, AnalyserPathResult& result)
{
    host.ShowIdentityText({});
    const WorkerOutcome& outcome = download.Outcome();
    if (outcome.logStoreResult != 0) {
        host.ShowLibraryError(AnalyserErrorText(outcome.logStoreResult));
        result.errorShown = true;
        host.CloseDialog();
        disconnect();
        return;
    }
    // A screen that failed is said, and the log opens all the same.
    if (outcome.screenResult != 0) {
        host.ShowLibraryError(AnalyserErrorText(outcome.screenResult));
        result.errorShown = true;
    }
    host.SetInstrumentTypeText(QStringLiteral("Q5x"));
    host.CloseDialog();
    const QDir folder(tempFolder);
    host.OpenAnalyserDownload(folder.filePath(QString::fromLatin1(kDataFile)),
        folder.filePath(QString::fromLatin1(kScreenFile)), outcome.mode);
    disconnect();
    result.opened = true;
}

} // namespace

void RunAnalyserPath(QLibrary* library, const QString& devicePath, const QString& tempFolder,
    AnalyserPathHost& host, std::function<void(AnalyserPathResult)> done)
{
    AnalyserPathResult result;
    auto disconnect = Export<DrexoQ5x_Disconnect_t>(library, "DrexoQ5x_Disconnect");
    if (disconnect == nullptr) {
        host.ShowMessage(TranslateText("Unable to get address for DrexoQ5x_Disconnect function"));
        done(result);
        return;
    }
    host.CloseOwnPort();

    auto init = Export<DrexoQ5x_InitCommunication_t>(library, "DrexoQ5x_InitCommunication");
    if (init == nullptr) {
        host.ShowMessage(QStringLiteral("DLL: Unable to get address for InitCommunication"));
        done(result);
        return;
    }
    const int port = BindAnalyserPort(library, devicePath);
    if (port < 0) {
        done(result);
        return;
    }
    std::array<char, 128> idText {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int found = init(port, kAnalyserRate, idText.data());
    QApplication::restoreOverrideCursor();
    if (found != 0) {
        disconnect();
        done(result);
        return;
    }
    const QString identity = QString::fromLatin1(idText.data());
    host.ShowIdentityText(identity);
    const auto [model, firmware] = SplitIdentity(identity);
    host.SetIdentity(model, firmware);

    auto connect = Export<DrexoQ5x_Connect_t>(library, "DrexoQ5x_Connect");
    const int connected =
        connect != nullptr ? connect(port, kAnalyserRate, idText.data()) : Q5X_COMMUNICATION_ERROR;
    if (connected != 0) {
        host.ShowLibraryError(AnalyserErrorText(connected));
        result.errorShown = true;
        disconnect();
        done(result);
        return;
    }

    auto* download = new AnalyserDownload(library);
    QObject::connect(
        download, &AnalyserDownload::Progress, [&host](int percent) { host.SetProgress(percent); });
    QObject::connect(download, &AnalyserDownload::Finished, download,
        [download, tempFolder, &host, disconnect, done]() {
            AnalyserPathResult finished;
            FinishDownload(*download, tempFolder, host, disconnect, finished);
            download->deleteLater();
            done(finished);
        });
    if (!download->Start(tempFolder)) {
        delete download;
        host.ShowMessage(TranslateText("Unable to get address for functions from dll"));
        disconnect();
        done(result);
    }
}

} // namespace analyser
