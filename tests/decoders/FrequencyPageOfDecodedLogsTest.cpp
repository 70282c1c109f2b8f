// The Frequency / Unbalance page's tab and boxes come from the kind rows that name the page; on
// the logs each instrument's decoder makes they are those its former counter lists gave.
#include "LoggerImageBuilder.h"

#include "decoders/LogStoreReader.h"
#include "decoders/LoggerTrendRecords.h"
#include "decoders/RecorderMemoryDecoder.h"
#include "logview/PageTable.h"
#include "logview/RecordSurvey.h"
#include "model/Configuration.h"
#include "model/LogDocument.h"
#include "tests/decoders/LogStoreImage.h"
#include "tests/instruments/RecorderRecordGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The page's former tab rule and boxes, each box shown by its counter, in the bar's order.
constexpr Counter kFormerTab[] = { CountFrecuencia, CountFrecuencia10s, CountUnbalanceVn,
    CountUnbalanceVz, CountUnbalanceAn, CountUnbalanceAz, CountSequenceVpos, CountSequenceVneg,
    CountSequenceVzero, CountSequenceApos, CountSequenceAneg, CountSequenceAzero };
// Ties a control's name to the one counter that decides it. The name must match the control's
// exactly, since both tests compare names as text.
struct FormerBox {
    const char* name;
    Counter counter;
};
// The order is part of the data, since TheBarKeepsItsOrder compares it with the bar index by
// index. The last six counters, from CountFrecTol on, are absent from kFormerTab: a log holding
// just those would give boxes without the tab.
constexpr FormerBox kFormerBoxes[] = { { "CheckFrequency", CountFrecuencia },
    { "CheckFrequency10s", CountFrecuencia10s }, { "CheckUnbalVn", CountUnbalanceVn },
    { "CheckUnbalVz", CountUnbalanceVz }, { "CheckUnbalAn", CountUnbalanceAn },
    { "CheckUnbalAz", CountUnbalanceAz }, { "CheckSequenceVpos", CountSequenceVpos },
    { "CheckSequenceVneg", CountSequenceVneg }, { "CheckSequenceVzero", CountSequenceVzero },
    { "CheckSequenceApos", CountSequenceApos }, { "CheckSequenceAneg", CountSequenceAneg },
    { "CheckSequenceAzero", CountSequenceAzero }, { "CBHzTol", CountFrecTol },
    { "CBHzMod", CountFrecMod }, { "CBHzTolPerc", CountFrecTolPerc },
    { "CBHzModPerc", CountFrecModPerc }, { "CBVImbal", CountVoltImbal },
    { "CBAImbal", CountAmpImbal } };

// What one rule shows for a log. The boxes are a set, so comparing two results ignores their
// order, which has a test of its own.
struct Shown {
    bool tab = false;
    std::set<std::string> boxes;
};

// Runs the page's present rule: the survey's counts and the instrument go to DecideTabs for the
// tab, and the same counts go to ShownByRecords for each control of the page.
Shown NowShown(const Configuration& config, qz::vector& records)
{
    const RecordSurvey survey = SurveyRecords(config, records, 0);
    TabInputs in;
    in.counts = survey.counts;
    in.instrument = config.instrumentType;
    const TabChoices tabs = DecideTabs(in);
    // Any choice other than Show counts as no tab.
    Shown shown { tabs[LogPage::FreqUnbal] == TabChoice::Show, {} };
    // A control for which ShownByRecords gives no value is treated as not shown, so it never
    // enters the set.
    for (const PageControlSpec& box : ControlsOf(LogPage::FreqUnbal))
        if (ShownByRecords(box, in.counts).value_or(false))
            shown.boxes.insert(box.name);
    return shown;
}

// Runs the former rule on a survey made with the same arguments as in NowShown, so a difference in
// the result comes from the rules and not from the counts.
Shown FormerlyShown(const Configuration& config, qz::vector& records)
{
    const RecordSurvey survey = SurveyRecords(config, records, 0);
    Shown shown;
    // One counter above zero is enough for the tab.
    for (Counter c : kFormerTab)
        shown.tab = shown.tab || survey.counts[c] > 0;
    for (const FormerBox& box : kFormerBoxes)
        if (survey.counts[box.counter] > 0)
            shown.boxes.insert(box.name);
    return shown;
}

// The references bind to this object's own log, so an element has to stay where it was built:
// moved elsewhere, config and records would still refer to the old place.
struct DecodedLog {
    const char* name = "";
    LogDocument log;
    Configuration& config = log.Config;
    qz::vector& records = log.Records;
};

// Hands out pointers into a static vector, which stay valid until the program ends. The logs are
// decoded on the first call alone.
std::vector<DecodedLog*> DecodedLogs()
{
    static std::vector<DecodedLog> logs = [] {
        // Sized at once and never grown, because growing would relocate the elements and break
        // their references. Returning the vector keeps its buffer, and so the addresses.
        std::vector<DecodedLog> made(3);
        {
            DecodedLog& log = made[0];
            log.name = "logger trends";
            log.config.instrumentType = Instrument::Logger6280;
            loggertest::LoggerImageBuilder builder;
            builder.records = { loggertest::ThreePhaseTrendRecord(
                loggertest::Time(9, 3, 4, 10, 20, 30)) };
            const loggertest::Bytes image = builder.Build();
            // If the directory cannot be read the log stays empty, and the test's check on the
            // record count then fails under this log's name.
            const auto directory = decoders::ReadLoggerDirectory(image);
            if (directory)
                decoders::DecodeTrendRecords(image, log.records, *directory, builder.settings,
                    decoders::MakeLoggerScales(builder.settings, 0), Instrument::Logger6280);
        }
        {
            DecodedLog& log = made[1];
            log.name = "analyser log store";
            const auto store = logstore_image::Store()
                                   .Header(4,
                                       { { 266, 1, 0.5f, 0 }, { 272, 0, 0.01f, 0 },
                                           { 279, 2, 1, 0 } })
                                   .Trend(1000,
                                       { { 266, 1, 3, { 100, 300, 200 } },
                                           { 272, 5, 2, { 4990, 5010, 5000 } },
                                           { 279, 2, 1, { 1, 3, 2 } } });
            // The reader sets the instrument type itself, so none is set by hand as for the other
            // two logs.
            decoders::ReadLogStoreImage(
                store.bytes().data(), store.bytes().size(), log.log, { "Q57", "3.04" });
        }
        {
            DecodedLog& log = made[2];
            log.name = "recorder";
            log.config.instrumentType = Instrument::Recorder6250;
            log.config.firmware = "1.25";
            // The interval is in days: 1/1440 is one minute.
            log.config.interval = 1.0 / 1440;
            log.config.PT = 1;
            log.config.ST = 1000;
            using namespace recorder_image;
            Image image;
            const Stamp t { 12, 11, 10, 12, 0, 0 };
            // Nothing here gives the page a frequency, which makes this the log without the tab.
            image << TimeStamp(6, t) << HalfCycle(0, 2000, 1900, 1800) << Flicker(0, 1, 0);
            DecodeRecorderMemory(log.config, log.records, image.bytes(), 0, nullptr, {});
        }
        return made;
    }();
    std::vector<DecodedLog*> all;
    for (DecodedLog& log : logs)
        all.push_back(&log);
    return all;
}

TEST(FrequencyPageOfDecodedLogs, TabAndBoxesAreThoseOfTheFormerLists)
{
    // Counts the tabs shown, because two rules that both showed nothing would also agree.
    int withTab = 0;
    for (DecodedLog* log : DecodedLogs()) {
        SCOPED_TRACE(log->name);
        ASSERT_GT(log->records.Count(), 0u);
        const Shown now = NowShown(log->config, log->records);
        const Shown former = FormerlyShown(log->config, log->records);
        EXPECT_EQ(now.tab, former.tab);
        EXPECT_EQ(now.boxes, former.boxes);
        withTab += now.tab ? 1 : 0;
    }
    EXPECT_EQ(withTab, 2); // the logger's and the analyser's frequency
}

TEST(FrequencyPageOfDecodedLogs, TheBarKeepsItsOrder)
{
    const auto controls = ControlsOf(LogPage::FreqUnbal);
    // The sizes must match before the loop, which indexes kFormerBoxes up to the number of
    // controls.
    ASSERT_EQ(controls.size(), std::size(kFormerBoxes));
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_STREQ(controls[i].name, kFormerBoxes[i].name) << i;
}

} // namespace
