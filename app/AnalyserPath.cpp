/*
 * Drives a download from finding the analyser to handing its files over, as a chain of steps that
 * each start the next from a callback. RunAnalyserPath finds the device, ConnectAndDownload
 * connects, StartDownload runs the transfer, and FinishDownload reports on it and opens the log.
 * Blocking calls go to worker threads, while the host is spoken to on the event loop alone and
 * asked about a cancel after each of them. Every ending calls done once; from the init call onward
 * it also disconnects, so a new early return there must do both.
 */
#include "app/AnalyserPath.h"

#include "app/AnalyserDownload.h"
#include "app/AnalyserExports.h"
#include "app/Thread.h"
#include "app/Translation.h"

#include <QDir>

#include <array>
#include <memory>

namespace analyser {

// Text without a semicolon becomes the model with an empty firmware; A;B;C gives A and B, and the
// rest is dropped.
std::array<QString, 2> SplitIdentity(const QString& idText)
{
    const QStringList parts = idText.split(QLatin1Char(';'));
    return { parts.value(0), parts.size() > 1 ? parts.value(1) : QString() };
}

namespace {

// A blocking library call on a worker thread; `then` gets its code on the event loop.
void OffThread(std::function<int()> call, std::function<void(int)> then)
{
    // The call can still be running after OffThread has returned, so it must own what it uses; the
    // callers capture by value.
    auto* thread = new Thread([call = std::move(call)](QWidget*) { return call(); }, nullptr);
    QObject::connect(thread, &Thread::Terminated, thread, [then = std::move(then)](Thread* t) {
        // A call that threw has no code of its own.
        then(t->Succeeded() || t->Result() != 0 ? t->Result() : Q5X_COMMUNICATION_ERROR);
    });
}

// What the road does once the worker has ended.
void FinishDownload(const AnalyserDownload& download, const QString& tempFolder,
    AnalyserPathHost& host, DrexoQ5x_Disconnect_t disconnect, AnalyserPathResult& result)
{
    host.ShowIdentityText({});
    if (host.Cancelled()) {
        disconnect();
        return;
    }
    const WorkerOutcome& outcome = download.Outcome();
    if (!LogStoreOpens(outcome)) {
        host.ShowLibraryError(AnalyserErrorText(outcome.logStoreResult));
        result.errorShown = true;
        host.CloseDialog();
        disconnect();
        return;
    }
    // What did not come is said with what the log keeps and lacks, and the log opens all the
    // same.
    const QString missing = MissingText(outcome);
    // The log store's code goes before the first failing screen's. Both can be 0 with something
    // still missing, as when the library notes a loss yet returns 0; then a plain message is shown
    // instead of an error box.
    const std::int32_t failed =
        outcome.logStoreResult != 0 ? outcome.logStoreResult : outcome.screenResult;
    if (failed != 0) {
        QString text = AnalyserErrorText(failed);
        if (!missing.isEmpty())
            text += QLatin1Char('\n') + missing;
        host.ShowLibraryError(text);
        result.errorShown = true;
    } else if (!missing.isEmpty()) {
        host.ShowMessage(missing);
    }
    host.SetInstrumentTypeText(QStringLiteral("Q5x"));
    host.CloseDialog();
    const QDir folder(tempFolder);
    host.OpenAnalyserDownload(folder.filePath(QString::fromLatin1(kDataFile)),
        folder.filePath(QString::fromLatin1(kScreenFile)), outcome.mode);
    disconnect();
    result.opened = true;
}

void StartDownload(QLibrary* library, const QString& tempFolder, AnalyserPathHost& host,
    DrexoQ5x_Disconnect_t disconnect, std::function<void(AnalyserPathResult)> done)
{
    // It has no parent, so the Finished handler or the failed start below must free it.
    auto* download = new AnalyserDownload(library);
    QObject::connect(
        download, &AnalyserDownload::Progress, [&host](int percent) { host.SetProgress(percent); });
    QObject::connect(download, &AnalyserDownload::Finished, download,
        [download, tempFolder, &host, disconnect, done]() {
            AnalyserPathResult finished;
            FinishDownload(*download, tempFolder, host, disconnect, finished);
            // Deferred, because this code runs inside a signal of the object itself.
            download->deleteLater();
            done(finished);
        });
    if (!download->Start(tempFolder)) {
        // Start has launched nothing when it returns false, so no thread can be using the object
        // and it can go at once.
        delete download;
        host.ShowMessage(TranslateText("Unable to get address for functions from dll"));
        disconnect();
        done({});
    }
}

void ConnectAndDownload(QLibrary* library, int port, const QString& tempFolder,
    AnalyserPathHost& host, DrexoQ5x_Disconnect_t disconnect,
    std::function<void(AnalyserPathResult)> done)
{
    auto connect = Export<DrexoQ5x_Connect_t>(library, "DrexoQ5x_Connect");
    if (connect == nullptr) {
        host.ShowLibraryError(AnalyserErrorText(Q5X_COMMUNICATION_ERROR));
        disconnect();
        // Not opened, but an error box was shown.
        done({ false, true });
        return;
    }
    OffThread([connect, port] { return connect(port, kAnalyserRate, ""); },
        [library, tempFolder, &host, disconnect, done](int connected) {
            if (host.Cancelled()) {
                disconnect();
                done({});
                return;
            }
            if (connected != 0) {
                host.ShowLibraryError(AnalyserErrorText(connected));
                disconnect();
                done({ false, true });
                return;
            }
            StartDownload(library, tempFolder, host, disconnect, done);
        });
}

} // namespace

void AbortAnalyser(QLibrary* library)
{
    if (auto abort = Export<DrexoQ5x_Abort_t>(library, "DrexoQ5x_Abort"))
        abort();
}

void RunAnalyserPath(QLibrary* library, const QString& devicePath, const QString& tempFolder,
    AnalyserPathHost& host, std::function<void(AnalyserPathResult)> done)
{
    // Looked up before anything is started, since each ending after the init call depends on it.
    auto disconnect = Export<DrexoQ5x_Disconnect_t>(library, "DrexoQ5x_Disconnect");
    if (disconnect == nullptr) {
        host.ShowMessage(TranslateText("Unable to get address for DrexoQ5x_Disconnect function"));
        done({});
        return;
    }
    host.CloseOwnPort();

    auto init = Export<DrexoQ5x_InitCommunication_t>(library, "DrexoQ5x_InitCommunication");
    if (init == nullptr) {
        host.ShowMessage(TranslateText("DLL: Unable to get address for InitCommunication"));
        done({});
        return;
    }
    const int port = BindAnalyserPort(library, devicePath);
    if (port < 0) {
        done({});
        return;
    }
    host.Note(TranslateText("Looking for an analyser on %1 at %2 Bd...")
                  .arg(devicePath)
                  .arg(kAnalyserRate));
    // Shared by both callbacks because this function returns while the worker may still be writing
    // to it. It starts as zeros, so it reads as an empty text if init writes nothing.
    auto idText = std::make_shared<std::array<char, 128>>();
    OffThread([init, port, idText] { return init(port, kAnalyserRate, idText->data()); },
        [library, port, tempFolder, &host, disconnect, idText, done](int found) {
            // A cancel that comes during a successful search ends here without a note.
            if (found != 0 || host.Cancelled()) {
                disconnect();
                if (found != 0)
                    host.Note(TranslateText("No analyser answered."));
                done({});
                return;
            }
            const QString identity = QString::fromLatin1(idText->data());
            host.ShowIdentityText(identity);
            host.Note(TranslateText("Analyser found: %1").arg(identity));
            const auto [model, firmware] = SplitIdentity(identity);
            host.SetIdentity(model, firmware);
            ConnectAndDownload(library, port, tempFolder, host, disconnect, done);
        });
}

} // namespace analyser
