// The download road with the real analyser library, loaded as the program loads it, against
// the simulated analyser on a pseudo-terminal: an analyser that stops answering after it has
// sent its event list, before its screens.
#include "AnalyserContent.h"
#include "AnalyserSimulator.h"
#include "TestPaths.h"
#include "app/AnalyserPath.h"
#include "q5xlib/AnalyserLink.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace analyser {
namespace {

using Clock = std::chrono::steady_clock;

class GoneHost : public AnalyserPathHost {
public:
    void ShowLibraryError(const QString& text) override
    {
        errors << text;
        if (!errorAt)
            errorAt = Clock::now();
    }
    void ShowMessage(const QString& text) override { messages << text; }
    void OpenAnalyserDownload(const QString& data, const QString&, int) override { opened << data; }

    QStringList errors, messages, opened;
    std::optional<Clock::time_point> errorAt;
};

// How long the library waits on one command that draws no answer: the first send and each
// re-send wait for the reply, and a pause comes before each re-send. The trend transfer's
// command waits as long.
constexpr auto kOneCommandTimeOut = std::chrono::milliseconds(
    (1 + q5x::AnalyserLink::kMaxResends) * q5x::AnalyserLink::kReplyLimitMs +
    q5x::AnalyserLink::kMaxResends * 1000);

// The box once came 35 to 80 s after the analyser had gone, one command time-out for each
// call still to make, and said nothing of the screens the log would lack.
TEST(AnalyserGoneTest, BeforeItsScreensTheBoxComesWithinOneCommandTimeOutAndNamesWhatIsMissing)
{
    q5x::test::AnalyserSimulator sim;
    sim.SetListenRate(19200);
    sim.SetStatus(0x100); // on hold
    const std::vector<q5x::test::TrendQuantity> voltage { { 1, 0, 0, 0.01f } };
    q5x::test::OfferTrends(sim, "WYE",
        q5x::test::TrendData("20241203000000.000", 10, 60000, voltage,
            [](std::uint32_t, std::size_t) {
                return std::array<std::uint16_t, 4> { 22900, 23100, 23000, 0 };
            }),
        "20241202235959.000,20241204000000.000\r"
        "20241203000130.000,L1,DIP,00:00:00:180,181.3V\r");
    q5x::test::OfferScreenList(sim, { { "Screen 1 meter", "2024-12-03" } });
    sim.SilenceAfter("QE B");

    QLibrary library(QStringLiteral(Q5X_LIBRARY_PATH));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    QTemporaryDir temp;
    GoneHost host;
    std::optional<AnalyserPathResult> result;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::minutes(3), &loop, &QEventLoop::quit);
    RunAnalyserPath(&library, QString::fromStdString(sim.SlavePath()), temp.path(), host,
        [&](AnalyserPathResult r) {
            result = r;
            loop.quit();
        });
    if (!result)
        loop.exec();
    ASSERT_TRUE(result);

    ASSERT_TRUE(sim.SilentSince());
    ASSERT_TRUE(host.errorAt);
    EXPECT_LT(*host.errorAt - *sim.SilentSince(), kOneCommandTimeOut + std::chrono::seconds(3));
    EXPECT_EQ(host.errors,
        QStringList {
            QStringLiteral("A communication error has occurred during the data transport.\n"
                           "Kept: the recorded data and its events\n"
                           "Missing: the stored screens\n"
                           "Not asked for, as the analyser had stopped answering: the current "
                           "screen") });
    EXPECT_TRUE(result->opened);
    EXPECT_TRUE(result->errorShown);
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_GT(QFileInfo(host.opened.front()).size(), 0);
}

} // namespace
} // namespace analyser
