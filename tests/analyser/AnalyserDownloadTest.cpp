#include "app/AnalyserDownload.h"
#include "RunToItsEnd.h"
#include "TestPaths.h"
#include "app/AnalyserExports.h"
#include "app/AnalyserPath.h"
#include "platform/LibraryLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace analyser {
namespace {

using ScriptFn = void (*)(int, int, int, int, int, int, int, int);
using TextFn = const char* (*)();

struct Script {
    int init = 0;
    int connect = 0;
    int logStore = 0;
    int screen = 0;
    int modeCode = 0;
    int mode = 15;
    int program = 0;
    int slowMs = 0;
};

class FakeLibrary {
public:
    FakeLibrary()
    {
        // The folder has to be set before the load, which is given only a bare name.
        platform::SetLibrarySearchFolder(QStringLiteral(FAKE_Q5X_FOLDER));
        library_ = platform::LoadLibraryByName(QStringLiteral("Drexo_Q5x"));
    }
    QLibrary* get() const { return library_.get(); }
    void Set(const Script& s) const
    {
        reinterpret_cast<ScriptFn>(library_->resolve("FakeQ5x_Script"))(
            s.init, s.connect, s.logStore, s.screen, s.modeCode, s.mode, s.program, s.slowMs);
    }
    QString Calls() const
    {
        // The text holds one line per call in the order received, each ended by a newline, which
        // lets the tests check order with startsWith and endsWith.
        return QString::fromLatin1(reinterpret_cast<TextFn>(library_->resolve("FakeQ5x_Calls"))());
    }
    QString BoundPath() const
    {
        return QString::fromLatin1(
            reinterpret_cast<TextFn>(library_->resolve("FakeQ5x_BoundPath"))());
    }

private:
    std::unique_ptr<QLibrary> library_;
};

// Notes what the road tells its host, for comparison after the run. One hand-over adds two entries
// to opened, the data file and then the screen file.
class RecordingHost : public AnalyserPathHost {
public:
    void ShowIdentityText(const QString& text) override { identityTexts << text; }
    void SetIdentity(const QString& m, const QString& f) override
    {
        model = m;
        firmware = f;
    }
    void SetProgress(int percent) override { progress << percent; }
    void ShowLibraryError(const QString& text) override { errors << text; }
    void ShowMessage(const QString& text) override { messages << text; }
    void CloseDialog() override { ++closed; }
    void OpenAnalyserDownload(const QString& data, const QString& screen, int m) override
    {
        opened << data << screen;
        mode = m;
    }

    QStringList identityTexts, errors, messages, opened;
    QList<int> progress;
    QString model, firmware;
    int closed = 0;
    // Starts at -1 so that a hand-over with mode 0, the result of a failed mode query, differs
    // from no hand-over at all.
    int mode = -1;
};

// The road run to its end with the event loop turning, as the dialog runs it.
AnalyserPathResult RunToTheEnd(
    QLibrary* library, const QString& device, const QString& folder, AnalyserPathHost& host)
{
    // The host and the strings are captured by reference, which holds because this call does not
    // return before the road has delivered its result.
    return test::RunToItsEnd<AnalyserPathResult>([&](std::function<void(AnalyserPathResult)> done) {
        RunAnalyserPath(library, device, folder, host, std::move(done));
    });
}

// googletest builds a new fixture for each test, so the host's lists and the folder start out
// empty.
class AnalyserDownloadTest : public testing::Test {
protected:
    AnalyserPathResult Run(const Script& script)
    {
        // The script must be in place before the road makes its first library call.
        fake_.Set(script);
        return RunToTheEnd(fake_.get(), QStringLiteral("/dev/ttyUSB3"), temp_.path(), host_);
    }
    QString File(const QString& name) const { return QDir(temp_.path()).filePath(name); }

    FakeLibrary fake_;
    QTemporaryDir temp_;
    RecordingHost host_;
};

TEST_F(AnalyserDownloadTest, DownloadBindsThePortFetchesEveryScreenAndHandsTheLogOver)
{
    ASSERT_NE(fake_.get(), nullptr);
    // Stands for a screen left by an earlier download. The list offers three screens, so number 7
    // is never overwritten, and its absence at the end shows that the road removed it.
    QFile stale(File(QStringLiteral("Q5xScreen7.bmp")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    Script script;
    // Slows the transfer so that progress is polled while it runs; an instant one could finish
    // with nothing recorded.
    script.slowMs = 1400;
    AnalyserPathResult result = Run(script);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.errorShown);
    EXPECT_EQ(fake_.BoundPath(), QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(host_.model, QStringLiteral("DREXO Q57"));
    EXPECT_EQ(host_.firmware, QStringLiteral("V2.10"));
    const QString calls = fake_.Calls();
    // Fixes the order of the opening calls: the port is bound before communication starts, and the
    // log is fetched only after the connect.
    EXPECT_TRUE(calls.startsWith(QStringLiteral("BindPort 1\nInitCommunication 1 57600\n"
                                                "Connect 1 57600\nGetLogStore Data1.dat\n")))
        << calls.toStdString();
    // Three lines name screens; each gets the next number and the first 18 characters.
    EXPECT_TRUE(calls.contains(QStringLiteral("QueryAllBMP Q5xScreen1.bmp [Screen 1 meter,202]")));
    // The cut at 18 characters falls inside the second field: "Screen 3 events," takes 16, which
    // leaves two digits.
    EXPECT_TRUE(calls.contains(QStringLiteral("QueryAllBMP Q5xScreen3.bmp [Screen 3 events,20]")));
    EXPECT_FALSE(calls.contains(QStringLiteral("notes")));
    EXPECT_TRUE(calls.endsWith(QStringLiteral("QueryInstrumentMode\nDisconnect\n")));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(QFile::exists(File(StoredScreenFile(n)))) << n;
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("Q5xScreen7.bmp"))));
    EXPECT_EQ(host_.opened,
        (QStringList { File(QStringLiteral("Data1.dat")), File(QStringLiteral("Q5xscreen.bmp")) }));
    EXPECT_EQ(host_.mode, 15);
    // Polled while the slow transfer ran: some progress, never 100.
    ASSERT_FALSE(host_.progress.isEmpty());
    for (int p : host_.progress)
        EXPECT_LT(p, 100);
    // Zeros alone would satisfy the loop above, so one reading must show real progress.
    EXPECT_GT(*std::max_element(host_.progress.begin(), host_.progress.end()), 0);
}

// Without the log there is nothing to open: the error text appears, the dialog is closed once, and
// the library is still disconnected.
TEST_F(AnalyserDownloadTest, FailingLogStoreShowsItsTextAndOpensNothing)
{
    Script script;
    script.logStore = 7;
    AnalyserPathResult result = Run(script);
    EXPECT_FALSE(result.opened);
    EXPECT_TRUE(result.errorShown);
    EXPECT_EQ(host_.errors, QStringList { QStringLiteral("Instrument is not in LOGGER mode.") });
    EXPECT_TRUE(host_.opened.isEmpty());
    EXPECT_EQ(host_.closed, 1);
    EXPECT_TRUE(fake_.Calls().endsWith(QStringLiteral("Disconnect\n")));
}

// Losing screens is not fatal, unlike losing the log. Both an opened log and an error box are
// expected here.
TEST_F(AnalyserDownloadTest, FailingScreenIsReportedAndTheLogStillOpens)
{
    Script script;
    script.screen = 11;
    script.modeCode = 11;
    AnalyserPathResult result = Run(script);
    EXPECT_TRUE(result.opened);
    // The box says what the log keeps and what it lacks.
    EXPECT_EQ(host_.errors,
        QStringList {
            QStringLiteral("A communication error has occurred during the data transport.\n"
                           "Kept: the recorded data and its events, the current screen\n"
                           "Missing: stored screens no. 1-3 of 3") });
    // A failed mode query leaves mode 0 and fails nothing.
    EXPECT_EQ(host_.mode, 0);
}

// A failure at InitCommunication means nobody answered, so no text is shown, and errorShown stays
// false to tell this from an analyser that failed. Disconnect is still called.
TEST_F(AnalyserDownloadTest, NoAnalyserOnThePortFailsQuietly)
{
    Script script;
    script.init = 4;
    AnalyserPathResult result = Run(script);
    EXPECT_FALSE(result.opened);
    EXPECT_FALSE(result.errorShown);
    EXPECT_TRUE(host_.errors.isEmpty());
    EXPECT_TRUE(host_.messages.isEmpty());
    EXPECT_TRUE(fake_.Calls().endsWith(QStringLiteral("InitCommunication 1 57600\nDisconnect\n")));
}

// Here the initialisation succeeded, so an analyser is present and its refusal is shown, unlike
// the quiet failure above.
TEST_F(AnalyserDownloadTest, RefusedConnectShowsItsText)
{
    Script script;
    script.connect = 8;
    AnalyserPathResult result = Run(script);
    EXPECT_TRUE(result.errorShown);
    EXPECT_EQ(host_.errors, QStringList { QStringLiteral("Instrument not in HOLD mode.") });
}

TEST(AnalyserDownload, WithoutTheLibraryTheFirstMessageIsTheDisconnectLookUp)
{
    RecordingHost host;
    QTemporaryDir temp;
    auto result = RunToTheEnd(nullptr, QStringLiteral("/dev/ttyS0"), temp.path(), host);
    EXPECT_FALSE(result.opened);
    // Comparing the whole list also proves that no second message follows.
    EXPECT_EQ(host.messages,
        QStringList { QStringLiteral("Unable to get address for DrexoQ5x_Disconnect function") });
}

TEST(AnalyserDownload, ProgressStaysBelowOneHundredAndErrorTextsNeverReadPastTheTable)
{
    // A total of 0 must give 0 instead of dividing by it. A complete 5000 of 5000 is held at 99,
    // and 2500 of 4999, just over 50, drops its fraction.
    EXPECT_EQ(ProgressPercent(0, 0), 0);
    EXPECT_EQ(ProgressPercent(5000, 5000), 99);
    EXPECT_EQ(ProgressPercent(2500, 4999), 50);
    EXPECT_EQ(AnalyserErrorText(7), QStringLiteral("Instrument is not in LOGGER mode."));
    // Code 16 still has a text; 999 and -3 lie outside the table on either side and fall back to
    // the bare number.
    EXPECT_FALSE(AnalyserErrorText(16).isEmpty());
    EXPECT_EQ(AnalyserErrorText(999), QStringLiteral("Error code 999."));
    EXPECT_EQ(AnalyserErrorText(-3), QStringLiteral("Error code -3."));
}

// The box names each screen by its number in the list, and keeps apart what was asked for
// and did not come from what was not asked for once the analyser had stopped answering.
TEST(AnalyserDownload, ScreensNoticeNamesWhatWasAskedForApartFromWhatWasNot)
{
    constexpr std::int32_t failed = Q5X_COMMUNICATION_ERROR;
    constexpr std::int32_t unasked = Q5X_NO_ANSWER;
    struct Case {
        const char* name;
        WorkerOutcome outcome;
        QString text;
    };
    // Fields not set here keep their defaults, under which the log itself counts as received. The
    // entries of stored follow the list, so index 0 is screen no. 1.
    const auto outcome = [](std::int32_t list, std::int32_t active,
                             std::vector<std::int32_t> stored) {
        WorkerOutcome o;
        o.listResult = list;
        o.activeResult = active;
        o.storedResults = std::move(stored);
        return o;
    };
    // Neighbouring numbers join into a range: failures at indexes 1, 2 and 4 read "2-3, 5 of 5",
    // with 2 of 5 kept. When the list itself failed the count is unknown, so the screens are named
    // without numbers. If nothing is missing the text is empty.
    const Case cases[] = {
        { "everything came", outcome(0, 0, { 0, 0 }), {} },
        { "scattered screens failed", outcome(0, 0, { 0, failed, failed, 0, failed }),
            QStringLiteral("Kept: the recorded data and its events, the current screen, 2 of 5 "
                           "stored screens\n"
                           "Missing: stored screens no. 2-3, 5 of 5") },
        { "the analyser went during the third of four",
            outcome(0, 0, { 0, failed, failed, unasked }),
            QStringLiteral("Kept: the recorded data and its events, the current screen, 1 of 4 "
                           "stored screens\n"
                           "Missing: stored screens no. 2-3 of 4\n"
                           "Not asked for, as the analyser had stopped answering: stored screens "
                           "no. 4 of 4") },
        { "the analyser went at the list", outcome(failed, unasked, {}),
            QStringLiteral("Kept: the recorded data and its events\n"
                           "Missing: the stored screens\n"
                           "Not asked for, as the analyser had stopped answering: the current "
                           "screen") },
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, since all cases share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MissingText(c.outcome), c.text);
    }
}

TEST(AnalyserDownload, IdentityIsSplitAtItsSemicolons)
{
    // Only the first two parts are returned and the rest is dropped; with no semicolon the second
    // part is empty.
    EXPECT_EQ(SplitIdentity(QStringLiteral("model;firmware;rest")),
        (std::array<QString, 2> { QStringLiteral("model"), QStringLiteral("firmware") }));
    EXPECT_EQ(SplitIdentity(QStringLiteral("model")),
        (std::array<QString, 2> { QStringLiteral("model"), QString() }));
}

} // namespace
} // namespace analyser
