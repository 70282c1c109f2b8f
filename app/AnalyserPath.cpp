#include "app/AnalyserPath.h"

#include "app/AnalyserDownload.h"
#include "app/AnalyserExports.h"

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

AnalyserPathResult RunAnalyserPath(
    QLibrary* library, const QString& devicePath, const QString& tempFolder, AnalyserPathHost& host)
{
    AnalyserPathResult result;
    auto disconnect = Export<DrexoQ5x_Disconnect_t>(library, "DrexoQ5x_Disconnect");
    if (disconnect == nullptr) {
        host.ShowMessage(QStringLiteral("Unable to get address for DrexoQ5x_Disconnect function"));
        return result;
    }
    host.CloseOwnPort();

    auto init = Export<DrexoQ5x_InitCommunication_t>(library, "DrexoQ5x_InitCommunication");
    if (init == nullptr) {
        host.ShowMessage(QStringLiteral("DLL: Unable to get address for InitCommunication"));
        return result;
    }
    const int port = BindAnalyserPort(library, devicePath);
    if (port < 0)
        return result;
    std::array<char, 128> idText {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int found = init(port, kAnalyserRate, idText.data());
    QApplication::restoreOverrideCursor();
    if (found != 0) {
        disconnect();
        return result;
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
        return result;
    }

    AnalyserDownload download(library);
    QObject::connect(&download, &AnalyserDownload::Progress,
        [&host](int percent) { host.SetProgress(percent); });
    if (!download.Run(tempFolder)) {
        host.ShowMessage(QStringLiteral("Unable to get address for functions from dll"));
        disconnect();
        return result;
    }
    host.ShowIdentityText({});
    const WorkerOutcome& outcome = download.Outcome();
    if (outcome.logStoreResult != 0) {
        host.ShowLibraryError(AnalyserErrorText(outcome.logStoreResult));
        result.errorShown = true;
        host.CloseDialog();
        disconnect();
        return result;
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
    return result;
}

} // namespace analyser
