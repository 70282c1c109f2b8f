/*
 * Checks the application's free helper functions one group at a time: texts for values and window
 * titles, the visible stretch of a log, remembered folders, message boxes, waiting, and the date
 * and time pickers. Times are doubles that count days, so lengths and tolerances are fractions of
 * a day. Some helpers keep state between calls, such as the title counter, the batch switch and
 * the stored folders, so their tests compare two calls, switch the state back or read back what
 * they stored.
 */
#include "app/Utilities.h"
#include "model/TimeWindow.h"
#include "model/UtilCaption.h"
#include "model/UtilFormat.h"

#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
constexpr double hour = 1.0 / 24;
constexpr double minute = hour / 60;
constexpr double second = minute / 60;
} // namespace

TEST(FormatSI, ChoosesPrefixByMagnitudeWithOneBlankBeforeTheUnit)
{
    // The step to a larger prefix lies above 1000, not at it: 1000 stays plain while 1500 becomes
    // 1,50 k. Zero takes no prefix, though 0.25 is scaled to 250 m.
    const std::pair<float, const char*> cases[] = {
        { 1500.f, "1,50 kWh" },
        { -2500.f, "-2,50 kWh" },
        { 0.25f, "250,00 mWh" },
        { 230.f, "230,00 Wh" },
        { 0.f, "0,00 Wh" },
        { 1000.f, "1000,00 Wh" },
        { 2.5e6f, "2,50 MWh" },
        { 3e9f, "3,00 GWh" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatSI(value, " Wh", ','), text) << value;
    EXPECT_EQ(FormatSI(230.f, ""), "230.00");
}

TEST(LogWindowTitle, NamesByFileAndMeasurement)
{
    EXPECT_EQ(LogWindowTitle("/data/log.wzd", "0"), "log.wzd");
    EXPECT_EQ(LogWindowTitle("/data/log.wzd", "Site A"), "Site A -- log.wzd");
    EXPECT_EQ(LogWindowTitle("/data/Site A/log.wzd", "Site A"), "log.wzd");
    const std::string first = LogWindowTitle("0", "0");
    const std::string second = LogWindowTitle("0", "0");
    // The prefix is 14 characters long, so substr(14) starts at the number. The number runs on
    // through the process, so only the step of one between the two titles is fixed.
    ASSERT_EQ(first.rfind("Recorded data ", 0), 0u);
    EXPECT_EQ(std::stoi(second.substr(14)), std::stoi(first.substr(14)) + 1);
}

TEST(TimeWindow, ZoomHalvesTheWindowAndKeepsItInsideTheLog)
{
    const double first = 45000.0;
    const double last = first + 10 * hour;
    // From the start: 5 hours.
    TimeWindow window = UpdatedTimeWindow(first, last, 2, first);
    EXPECT_NEAR(window.start, first, second);
    EXPECT_NEAR(window.end - window.start, 5 * hour, second);
    // Starting 2 hours before the end: moves back to keep 5 hours.
    window = UpdatedTimeWindow(first, last, 2, last - 2 * hour);
    EXPECT_NEAR(window.end, last, second);
    EXPECT_NEAR(window.start, last - 5 * hour, second);
    // Not zoomed: the whole log.
    window = UpdatedTimeWindow(first, last, 1, first + hour);
    EXPECT_NEAR(window.start, first, second);
    EXPECT_NEAR(window.end, last, second);
}

TEST(TimeWindow, AnalyserLogsAreLimitedByTheirInterval)
{
    const double first = 45000.0;
    const double last = first + 60; // 60 days
    struct Case {
        double interval;
        double length;
    };
    // The zoom is 1 and the log 60 days long, so the interval alone sets the length. Ten minutes
    // in 7 days and one hour in 42 days are both 1008 intervals; 3 seconds in 12 hours and 500 ms
    // in 2 hours are both 14400.
    const Case cases[] = {
        { 10 * minute, 7.0 },
        { 1 * hour, 42.0 }, // whole hours count as 60 minutes
        { 500.0 / 86'400'000, 2 * hour },
        { 250.0 / 86'400'000, hour },
        { 25.0 / 86'400'000, hour },
        { 3 * second, 12 * hour },
    };
    for (const Case& c : cases) {
        const TimeWindow window = UpdatedTimeWindow(first, last, 1, first, c.interval);
        EXPECT_NEAR(window.end - window.start, c.length, second) << c.interval;
    }
    // The limit never lengthens a short log.
    const TimeWindow shortLog = UpdatedTimeWindow(first, first + hour, 1, first, 10 * minute);
    EXPECT_NEAR(shortLog.end - shortLog.start, hour, second);
}

TEST(RememberedFolder, KeepsTheFolderOfThePath)
{
    SaveLastFolder("OpenWZD", "/data/site/log.wzd");
    EXPECT_EQ(LoadLastFolder("OpenWZD"), "/data/site/");
    EXPECT_EQ(QSettings().value("Folder_OpenWZD").toString(), "/data/site/");
    SaveLastFolder("SdUrl", "/media/card/DATA");
    EXPECT_EQ(LoadLastFolder("SdUrl"), "/media/card/DATA");
}

TEST(RememberedFolder, FallsBackToHomeWhenMissingOrTooLong)
{
    EXPECT_EQ(LoadLastFolder("NeverUsed"), QDir::homePath());
    // Written straight to the settings, so that the overlong value reaches LoadLastFolder without
    // passing through SaveLastFolder.
    QSettings().setValue("Folder_Damaged", QString(300, 'x'));
    EXPECT_EQ(LoadLastFolder("Damaged"), QDir::homePath());
}

TEST(Messages, BatchModeWritesToStandardErrorWithoutABox)
{
    SetBatchMessages(true);
    ::testing::internal::CaptureStderr();
    const auto answer = ShowMessageBox("Can not read file.", "", QMessageBox::Warning,
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    const std::string written = ::testing::internal::GetCapturedStderr();
    SetBatchMessages(false);
    EXPECT_EQ(answer, QMessageBox::No);
    // The title without the blank its text keeps for joining to others.
    EXPECT_EQ(written, "Error: Can not read file.\n");
}

TEST(Delay, KeepsTimersFiring)
{
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    Delay(100);
    EXPECT_TRUE(fired);
    // The 10 ms below the requested delay leave room for timer granularity.
    EXPECT_GE(clock.elapsed(), 90);
}

TEST(TimeRangePicker, SplitsAndJoinsDateAndTimeOfDay)
{
    QDateEdit date;
    QTimeEdit time;
    const double value = 45000.0 + 13 * hour + 5 * minute + 7 * second;
    SetTimeRangePicker(date, time, value);
    EXPECT_EQ(date.date(), QDate(2023, 3, 15));
    EXPECT_EQ(time.time(), QTime(13, 5, 7));
    EXPECT_NEAR(GetTimeRangePicker(date, time), value, 1e-3 * second);
    // A value of 0 leaves the date picker as it was, hence the date of the earlier value.
    SetTimeRangePicker(date, time, 0);
    EXPECT_EQ(date.date(), QDate(2023, 3, 15));
}
