/*
 * Runs the analyser library's blocking download on a worker thread and puts its result into words.
 * Start clears the old files and launches RunAnalyserWorker, which fills the outcome, while a
 * timer on the event loop reports progress. The outcome passes between the threads through one
 * atomic flag: the worker sets it last, and Poll must see it before the outcome is read. Finished
 * is emitted once both that flag and the end of the thread have been noticed. LogStoreOpens and
 * MissingText then judge whether the log can be opened and what was kept or lost.
 */
#include "app/AnalyserDownload.h"

#include "app/AnalyserExports.h"
#include "app/Thread.h"
#include "app/Translation.h"
#include "texts/NumberRuns.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace analyser {

namespace {

// A stored screen is named after the first 18 characters of its line in the screen list.
constexpr std::size_t kScreenNameLength = 18;
constexpr std::size_t kListLineLength = 99;

} // namespace

QString StoredScreenFile(int n)
{
    return QStringLiteral("Q5xScreen%1.bmp").arg(n);
}

// Clears what an earlier download left. A stale kLostFile matters most: LogStoreOpens goes by
// whether that file could be read, so an old one could make a failed transfer look usable.
void RemoveDownloadFiles(const QString& tempFolder)
{
    QDir folder(tempFolder);
    for (const char* name : { kDataFile, kLostFile, kScreenFile, kScreenListFile })
        folder.remove(QString::fromLatin1(name));
    for (int n = 1; n <= kMaxStoredScreens; ++n)
        folder.remove(StoredScreenFile(n));
}

namespace {

// The stored screens whose code `named` picks, by their number in the list; empty for none.
template<class Pick>
QString StoredScreensNamed(const std::vector<std::int32_t>& results, Pick named)
{
    texts::NumberRuns screens;
    for (std::size_t i = 0; i < results.size(); ++i)
        if (named(results[i]))
            screens.Add(static_cast<std::uint32_t>(i));
    if (screens.Empty())
        return {};
    return TranslateText("stored screens no. %1 of %2")
        .arg(QString::fromStdString(screens.Names()))
        .arg(results.size());
}

} // namespace

bool LogStoreOpens(const WorkerOutcome& outcome)
{
    return outcome.logStoreResult == 0 || outcome.lost.has_value();
}

// Sorts each code three ways: 0 was kept, Q5X_NO_ANSWER was not asked for, anything else is
// missing. With stored codes 0, 0 and one other failure, the kept line says 2 of 3 stored screens
// and the third is named as missing.
QString MissingText(const WorkerOutcome& outcome)
{
    const LossWords logStore = outcome.lost ? NameLosses(*outcome.lost) : LossWords {};
    const auto stored = static_cast<int>(outcome.storedResults.size());
    const auto came =
        static_cast<int>(std::count(outcome.storedResults.begin(), outcome.storedResults.end(), 0));
    const bool whole = !outcome.lost || outcome.lost->empty();
    QStringList kept { whole ? TranslateText("the recorded data and its events")
                             : TranslateText("the recorded data and events that came") };
    if (outcome.activeResult == 0)
        kept << TranslateText("the current screen");
    if (came > 0)
        kept << TranslateText("%1 of %2 stored screens").arg(came).arg(stored);
    // What was asked for and did not come, and what was not asked for at all.
    QStringList missing = logStore.missing;
    QStringList unasked = logStore.unasked;
    const auto sort = [&](std::int32_t result, const QString& what) {
        if (result != 0)
            (result == Q5X_NO_ANSWER ? unasked : missing) << what;
    };
    sort(outcome.activeResult, TranslateText("the current screen"));
    // A list that failed leaves storedResults empty, so the screens are named here as a whole or
    // below by number, never both.
    sort(outcome.listResult, TranslateText("the stored screens"));
    const auto failed = [](std::int32_t result) { return result != 0 && result != Q5X_NO_ANSWER; };
    const auto notAsked = [](std::int32_t result) { return result == Q5X_NO_ANSWER; };
    if (const QString named = StoredScreensNamed(outcome.storedResults, failed); !named.isEmpty())
        missing << named;
    if (const QString named = StoredScreensNamed(outcome.storedResults, notAsked); !named.isEmpty())
        unasked << named;
    QStringList lines;
    if (!logStore.leftOut.isEmpty())
        lines << logStore.leftOut;
    if (!missing.isEmpty() || !unasked.isEmpty()) {
        const QString separator = QStringLiteral(", ");
        lines << TranslateText("Kept: %1").arg(kept.join(separator));
        if (!missing.isEmpty())
            lines << TranslateText("Missing: %1").arg(missing.join(separator));
        if (!unasked.isEmpty())
            lines << TranslateText("Not asked for, as the analyser had stopped answering: %1")
                         .arg(unasked.join(separator));
    }
    return lines.join(QLatin1Char('\n'));
}

// The added 1 keeps the divisor above zero while the size is still 0, and the cast cuts the
// fraction: 999 of 999 bytes gives 99.9 and so 99, 500 of 999 gives 50.
int ProgressPercent(std::uint32_t received, std::uint32_t size)
{
    return static_cast<int>(static_cast<double>(received) / (static_cast<double>(size) + 1) * 100);
}

// Runs on the worker thread and returns early only when the log store cannot be fetched or opened;
// a screen that fails does not keep the next from being tried. The folder must end in a separator,
// since file names are appended to it directly.
WorkerOutcome RunAnalyserWorker(QLibrary* library, const QByteArray& folder)
{
    WorkerOutcome out;
    auto getLogStore = Export<DrexoQ5x_GetLogStore_t>(library, "DrexoQ5x_GetLogStore");
    auto queryAllBmp = Export<DrexoQ5x_QueryAllBMP_t>(library, "DrexoQ5x_QueryAllBMP");
    auto screenInfo =
        Export<DrexoQ5x_QueryAvailableBMPInfo_t>(library, "DrexoQ5x_QueryAvailableBMPInfo");
    auto queryMode =
        Export<DrexoQ5x_QueryInstrumentMode_t>(library, "DrexoQ5x_QueryInstrumentMode");
    if (getLogStore == nullptr) {
        out.logStoreResult = 999;
        return out;
    }
    const char* dir = folder.constData();
    out.logStoreResult = getLogStore(dir, kDataFile);
    // Read straight after the transfer because LogStoreOpens needs it: a failing code with a lost
    // file still goes on to the screens.
    out.lost = ReadLostFile(QString::fromLocal8Bit(folder + kLostFile));
    if (!LogStoreOpens(out))
        return out;
    // Keeps the first failure alone: codes 0, 5, 0, 7 leave 5.
    auto noteScreen = [&out](std::int32_t code) {
        if (code != 0 && out.screenResult == 0)
            out.screenResult = code;
    };
    if (screenInfo == nullptr || queryAllBmp == nullptr) {
        // listResult keeps its initial error here, so the list is not read below.
        noteScreen(Q5X_COMMUNICATION_ERROR);
    } else {
        out.listResult = screenInfo(dir, kScreenListFile);
        noteScreen(out.listResult);
        // Asked for whatever became of the list: it does not depend on it.
        out.activeResult = queryAllBmp(dir, kScreenFile, "ACTIVE");
        noteScreen(out.activeResult);
    }
    if (out.listResult == 0) {
        const QByteArray listPath = folder + kScreenListFile;
        if (std::FILE* info = std::fopen(listPath.constData(), "r")) {
            std::array<char, kListLineLength + 1> line {};
            while (std::fgets(line.data(), static_cast<int>(line.size()), info) != nullptr) {
                if (std::strstr(line.data(), "Screen") == nullptr)
                    continue;
                const QByteArray name(line.data(),
                    static_cast<qsizetype>(std::min(std::strlen(line.data()), kScreenNameLength)));
                // Numbered by place in the list, counting failed screens too: with two codes
                // stored, the next file is Q5xScreen3.bmp.
                const QByteArray file =
                    StoredScreenFile(static_cast<int>(out.storedResults.size()) + 1).toLatin1();
                out.storedResults.push_back(queryAllBmp(dir, file.constData(), name.constData()));
                noteScreen(out.storedResults.back());
            }
            std::fclose(info);
        } else {
            // The list the library wrote cannot be read back: its screens are missing.
            out.listResult = Q5X_CANNOT_OPEN_INPUT;
            noteScreen(out.listResult);
        }
    }
    // The mode is optional: without the export, or on a failing code, it stays 0 and no error is
    // noted.
    if (queryMode != nullptr) {
        std::int32_t mode = 0;
        if (queryMode(&mode) == 0)
            out.mode = mode;
    }
    return out;
}

AnalyserDownload::AnalyserDownload(QLibrary* library, QObject* parent)
    : QObject(parent), library_(library), poll_(new QTimer(this))
{
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &AnalyserDownload::Poll);
}

// The log-store export is not checked here; the worker reports its absence as 999 through the
// outcome.
bool AnalyserDownload::Start(const QString& tempFolder)
{
    if (Export<DrexoQ5x_QueryStoreSize_t>(library_, "DrexoQ5x_QueryStoreSize") == nullptr ||
        Export<DrexoQ5x_QueryBytesReceived_t>(library_, "DrexoQ5x_QueryBytesReceived") == nullptr ||
        Export<DrexoQ5x_QueryAllBMP_t>(library_, "DrexoQ5x_QueryAllBMP") == nullptr ||
        Export<DrexoQ5x_QueryAvailableBMPInfo_t>(library_, "DrexoQ5x_QueryAvailableBMPInfo") ==
            nullptr)
        return false;
    // Reset before the new thread starts, or a true left from an earlier download could end the
    // polling at once.
    done_.store(false, std::memory_order_relaxed);
    sawDone_ = threadEnded_ = false;
    RemoveDownloadFiles(tempFolder);
    const QByteArray folder =
        QDir::toNativeSeparators(QDir(tempFolder).absolutePath() + '/').toLocal8Bit();
    poll_->start();
    // The worker writes outcome_ through this, so the object must live until Finished.
    auto* thread = new Thread(
        [this, folder](QWidget*) {
            outcome_ = RunAnalyserWorker(library_, folder);
            done_.store(true, std::memory_order_release);
            return 0;
        },
        nullptr);
    // The thread object deletes itself once ended; Finished waits for that as well, so
    // nothing of it outlives the download.
    connect(thread, &Thread::Terminated, this, [this] {
        threadEnded_ = true;
        FinishWhenBothEnded();
    });
    return true;
}

void AnalyserDownload::Poll()
{
    // The worker's outcome is written before `done_`, released there and acquired here.
    if (done_.load(std::memory_order_acquire)) {
        poll_->stop();
        sawDone_ = true;
        FinishWhenBothEnded();
        return;
    }
    auto received = Export<DrexoQ5x_QueryBytesReceived_t>(library_, "DrexoQ5x_QueryBytesReceived");
    auto size = Export<DrexoQ5x_QueryStoreSize_t>(library_, "DrexoQ5x_QueryStoreSize");
    if (received != nullptr && size != nullptr)
        Q_EMIT Progress(ProgressPercent(received(), size()));
}

// The timer and the thread's end can come in either order, each setting its own flag first, so
// only the later call emits. Both run on this object's thread, which is why plain bools serve.
void AnalyserDownload::FinishWhenBothEnded()
{
    if (sawDone_ && threadEnded_)
        Q_EMIT Finished();
}

} // namespace analyser
