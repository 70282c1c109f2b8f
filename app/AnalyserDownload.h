#pragma once
// The analyser download of the download dialog: the library's long calls run on a worker
// thread while the main thread keeps its event loop running and polls the two progress
// counters every 500 ms.
#include <QObject>
#include <QString>

#include "app/AnalyserLosses.h"
#include "q5xlib/DrexoQ5x.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

class QLibrary;
class QTimer;

namespace analyser {

// What the worker leaves for the main thread, read only after it has seen `done`.
struct WorkerOutcome {
    // The log store's code decides the download; a failed screen does not hide it.
    std::int32_t logStoreResult = 0;
    // What the log store lacks, when the library says: then it opens whatever its code.
    std::optional<std::vector<LostRun>> lost;
    // The first failing screen's code, 0 when all came.
    std::int32_t screenResult = 0;
    std::int32_t mode = 0;
    // The library's codes of the screen list, the current screen and each stored screen the
    // list named, in its order: 0 when it came, Q5X_NO_ANSWER when the analyser had stopped
    // answering before it was asked for.
    std::int32_t listResult = Q5X_COMMUNICATION_ERROR;
    std::int32_t activeResult = Q5X_COMMUNICATION_ERROR;
    std::vector<std::int32_t> storedResults;
};

// The log store opens: it came whole, or the library says what it lacks.
bool LogStoreOpens(const WorkerOutcome& outcome);

// What a download that went without some of the analyser's data or screens lacks, by number
// and cause, and what it did not ask for once the analyser had stopped answering, for the
// box that says so; empty when everything came.
QString MissingText(const WorkerOutcome& outcome);

// The worker's calls: log store (with what it lacks), screen list, current screen, each stored
// screen named in the list, the mode. 999 when the library lacks its log-store export.
WorkerOutcome RunAnalyserWorker(QLibrary* library, const QByteArray& folder);

// Files the download writes into the temporary folder, deleted before each download.
inline constexpr const char* kDataFile = "Data1.dat";
inline constexpr const char* kLostFile = DREXO_Q5X_LOST_FILE;
inline constexpr const char* kScreenListFile = "Q5xInfo.txt";
inline constexpr const char* kScreenFile = "Q5xscreen.bmp";
inline constexpr int kMaxStoredScreens = 49;
QString StoredScreenFile(int n);
void RemoveDownloadFiles(const QString& tempFolder);

// Progress of a transfer in whole per cent, below 100 until the transfer has ended.
int ProgressPercent(std::uint32_t received, std::uint32_t size);

class AnalyserDownload : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 500;

    explicit AnalyserDownload(QLibrary* library, QObject* parent = nullptr);

    // Starts the worker and the polling; Finished() follows from the event loop. False when
    // the library lacks the progress or screen exports (nothing is started then).
    bool Start(const QString& tempFolder);
    // Valid once Finished() has been emitted.
    const WorkerOutcome& Outcome() const { return outcome_; }

Q_SIGNALS:
    void Progress(int percent);
    // The worker has ended and its thread object is gone.
    void Finished();

private:
    void Poll();
    void FinishWhenBothEnded();

    QLibrary* library_;
    QTimer* poll_;
    WorkerOutcome outcome_;
    std::atomic<bool> done_ { false };
    bool sawDone_ = false;
    bool threadEnded_ = false;
};

} // namespace analyser
