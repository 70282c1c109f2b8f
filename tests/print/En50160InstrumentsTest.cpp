// The EN50160 report of week-long logs of every instrument, with known content: the verdicts
// are read back from the Rich Text file the report writes.
#include "En50160Fixtures.h"
#include "ProgramGerman.h"
#include "RtfText.h"

#include "decoders/Decode582Memory.h"
#include "decoders/Decode6280Memory.h"
#include "decoders/LogStoreReader.h"
#include "decoders/RecorderDecoder.h"
#include "logview/RecordSurvey.h"
#include "model/DateTime.h"
#include "model/LogDocument.h"
#include "model/MedidaRecords.h"
#include "print/En50160Run.h"
#include "print/core/En50160Evaluator.h"
#include "print/core/En50160Limits.h"
#include "tests/decoders/LogStoreImage.h"
#include "tests/instruments/LoggerImageBuilder.h"
#include "tests/instruments/RecorderRecordGenerator.h"
#include "tests/support/ClampImageBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>

using namespace en50160test;

namespace {

constexpr int WeekOfMeans = 1008; // ten-minute means in 7 days
constexpr int DayOfMeans = 144;

// How one instrument logs what the report evaluates.
struct InstrumentLog {
    const char* name;
    Instrument instrument;
    int wiring;
    float nominal; // the configuration's nominal voltage
    float level; // a healthy mean of the logged voltages
    std::uint8_t voltageKind; // 0, 1, 77 (with the currents) or 71
    std::uint8_t mask; // channels of the voltage and THD records
    int phases; // voltage phases logged
    bool flicker;
    bool unbalance;
};

const InstrumentLog Instruments[] = {
    { "analyser star", Instrument::AnalyserLogStore, 0, 230, 231, 0, 0x07, 3, true, true },
    { "analyser delta", Instrument::AnalyserQ56, 4, 230, 401, 1, 0x07, 3, true, true },
    { "logger star", Instrument::Logger6280, 0, 230, 231, 77, 0xF7, 3, false, false },
    { "logger delta", Instrument::Logger6280, 1, 400, 401, 77, 0x77, 3, false, false },
    { "recorder", Instrument::Recorder6250, 2, 230, 231, 71, 0x01, 1, true, false },
    { "clamp meter", Instrument::ClampMeter582, 0, 230, 231, 77, 0x11, 1, false, false },
};

// What one mean of the made log deviates by.
struct Faults {
    int lowMeans = 0; // means of the last phase 13 % below the level, from the first
    float frequency = 50.0f;
    float thd = 3.0f;
    float plt = 0.5f;
    float unbalance = 1.0f;
    bool voltage = true; // false: the voltage record of the mean is missing
};

template<class T> T& AddMedida(qz::vector& list, double time, std::uint8_t mask)
{
    auto& r = Add<T>(list, time);
    r.channelMask = mask;
    r.channelCount = std::popcount(mask);
    r.sizeArrays(r.channelCount);
    return r;
}

Medida& AddVoltageRecord(qz::vector& list, const InstrumentLog& log, double time)
{
    switch (log.voltageKind) {
    case 0:
        return AddMedida<RMSVoltPhN>(list, time, log.mask);
    case 1:
        return AddMedida<RMSVoltPhPh>(list, time, log.mask);
    case 71:
        return AddMedida<MedidaHalfCycle>(list, time, log.mask);
    default:
        return AddMedida<Medida>(list, time, log.mask);
    }
}

void AddMean(qz::vector& list, const InstrumentLog& log, double time, int i, const Faults& f)
{
    Medida* v = f.voltage ? &AddVoltageRecord(list, log, time) : nullptr;
    auto& thd = AddMedida<THD>(list, time, log.mask);
    for (int slot = 0; slot < thd.channelCount; ++slot) {
        const bool current = slot >= log.phases; // currents follow the voltages by slot
        const bool low = slot == log.phases - 1 && i < f.lowMeans;
        if (v)
            v->avgValues[slot] = current ? 20.0f : low ? 0.87f * log.level : log.level;
        // A current's THD is far above the voltage limit and must not count.
        thd.avgValues[slot] = current ? 40.0f : f.thd;
    }
    AddSystemValue<Frecuencia>(list, time, f.frequency);
    auto& harmonics = Add<VHarm>(list, time);
    for (int phase = 0; phase < log.phases; ++phase) {
        auto& orders = harmonics.orders[std::size_t(phase)];
        orders.resize(VHarm::OrderCount);
        for (std::uint32_t n = 0; n < VHarm::OrderCount; ++n)
            orders[n].average.magnitude = n == 1 ? 100.0f : 0.2f;
    }
    if (log.flicker) {
        auto& plt = Add<Plt>(list, time);
        plt.channelMask = std::uint8_t(log.mask & 0x07);
        plt.values.resize(std::uint32_t(log.phases));
        for (int p = 0; p < log.phases; ++p)
            plt.values[std::uint32_t(p)] = f.plt;
    }
    if (log.unbalance)
        AddSystemValue<UnbalanceVn>(list, time, f.unbalance);
}

// Means every ten minutes, stamped at their end, from `Start`.
void AddMeans(qz::vector& list, const InstrumentLog& log, int count, const Faults& f, int from = 0)
{
    for (int i = from; i < from + count; ++i)
        AddMean(list, log, Start + (i + 1) * TenMinutes, i, f);
}

Configuration ConfigOf(const InstrumentLog& log)
{
    Configuration config = NominalConfig();
    config.instrumentType = log.instrument;
    config.Topol = log.wiring;
    config.VNom = log.nominal;
    config.interval = TenMinutes;
    return config;
}

// The report of `list` as the program writes it, read back line by line.
std::vector<std::string> ReportLines(const qz::vector& list, const Configuration& config)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.rtf");
    En50160Run run;
    run.setFileChooser([&](const QString&, const QString&) { return path; });
    run.setMessenger([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    EXPECT_EQ(run.Begin(list, config, false), En50160Run::Start::Started);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    return rtftext::Lines(std::string_view(rtf.data(), rtf.size()));
}

// The report read back week by week: each week's lines from its heading to the next.
std::vector<std::vector<std::string>> ReportWeeks(
    const qz::vector& list, const Configuration& config)
{
    std::vector<std::vector<std::string>> weeks;
    for (const std::string& line : ReportLines(list, config)) {
        if (line.rfind("Week ", 0) == 0 || line.rfind("Weeks ", 0) == 0)
            weeks.emplace_back();
        if (!weeks.empty())
            weeks.back().push_back(line);
    }
    return weeks;
}

// A log whose first week lacks days 2 to 5 (the instrument was off), then a whole week.
void AddLogWithMissingDays(qz::vector& list, const InstrumentLog& log)
{
    AddMeans(list, log, DayOfMeans, {});
    AddMeans(list, log, 2 * DayOfMeans, {}, 5 * DayOfMeans);
    AddMeans(list, log, WeekOfMeans, {}, WeekOfMeans);
}

std::string Headline(const std::vector<std::string>& week)
{
    return week.size() > 1 ? week[1] : std::string();
}

std::vector<std::string> Cells(const std::string& row)
{
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t at; (at = row.find(" | ", from)) != std::string::npos; from = at + 3)
        cells.push_back(row.substr(from, at - from));
    return cells;
}

// The rows of the week's limit table, which the event tables follow.
std::vector<std::string> LimitRows(const std::vector<std::string>& week)
{
    std::vector<std::string> rows;
    for (const std::string& line : week) {
        if (line.rfind("Voltage dips", 0) == 0)
            break;
        rows.push_back(line);
    }
    return rows;
}

// The verdict of the row whose measure starts with `measure` and whose required share reads
// `required`.
std::string Verdict(
    const std::vector<std::string>& week, const std::string& measure, const std::string& required)
{
    for (const std::string& row : LimitRows(week)) {
        const std::vector<std::string> cells = Cells(row);
        if (cells.size() >= 5 && cells[0].rfind(measure, 0) == 0 && cells[2] == required)
            return cells.back();
    }
    return "no row";
}

// Every verdict of the week, by measure and required share.
std::map<std::string, std::string> Verdicts(const std::vector<std::string>& week)
{
    std::map<std::string, std::string> verdicts;
    for (const std::string& row : LimitRows(week)) {
        const std::vector<std::string> cells = Cells(row);
        if (cells.size() >= 5 && cells[0] != "Measure")
            verdicts[cells[0] + " / " + cells[2]] = cells.back();
    }
    return verdicts;
}

const std::string Dash = "\xE2\x80\x94";

// The start and end of a week heading "Week n: start – end".
std::pair<std::string, std::string> Span(const std::string& heading)
{
    const std::string dash = " \xE2\x80\x93 ";
    const std::size_t from = heading.find(": ") + 2;
    const std::size_t at = heading.find(dash, from);
    return { heading.substr(from, at - from), heading.substr(at + dash.size()) };
}

} // namespace

TEST(En50160Instruments, AHealthyWeekPassesEveryRecordedRowAndNamesWhatWasNotRecorded)
{
    for (const InstrumentLog& log : Instruments) {
        SCOPED_TRACE(log.name);
        qz::vector list;
        AddMeans(list, log, WeekOfMeans, {});
        const auto weeks = ReportWeeks(list, ConfigOf(log));
        ASSERT_EQ(weeks.size(), 1u);
        for (const auto& [row, verdict] : Verdicts(weeks[0])) {
            if (verdict != Dash) {
                EXPECT_EQ(verdict, "Pass") << row;
            }
        }
        EXPECT_EQ(Verdict(weeks[0], "Mean RMS voltage", "95 %"), "Pass");
        EXPECT_EQ(Verdict(weeks[0], "Voltage THD", "95 %"), "Pass");
        EXPECT_EQ(Verdict(weeks[0], "Frequency", "99.5 %"), "Pass");
        EXPECT_EQ(Verdict(weeks[0], "Harmonic 5", "95 %"), "Pass");
        const std::string headline = Headline(weeks[0]);
        if (log.flicker && log.unbalance) {
            EXPECT_EQ(headline, "Every characteristic is within its limits.");
        } else {
            EXPECT_EQ(headline.find("Every characteristic"), std::string::npos) << headline;
            EXPECT_NE(headline.find("Not evaluated"), std::string::npos) << headline;
            // The line names what passed as well: what was not recorded stands in its clause.
            const std::size_t at = headline.find("Not evaluated");
            const std::string unrecorded = headline.substr(at, headline.find('.', at) - at);
            EXPECT_EQ(unrecorded.find("flicker") != std::string::npos, !log.flicker) << headline;
            EXPECT_EQ(unrecorded.find("unbalance") != std::string::npos, !log.unbalance)
                << headline;
            EXPECT_EQ(Verdict(weeks[0], "Long-term flicker", "95 %") == Dash, !log.flicker);
        }
    }
}

TEST(En50160Instruments, EachViolationFailsItsOwnRowAlone)
{
    struct Violation {
        const char* name;
        Faults faults;
        const char* measure;
        const char* required;
        bool needsFlicker = false;
        bool needsUnbalance = false;
    };
    Faults lowPhase; // 51 of 1008 means low: 94.9 % within
    lowPhase.lowMeans = 51;
    Faults frequency;
    frequency.frequency = 50.6f; // +1.2 %
    Faults thd;
    thd.thd = 8.5f;
    Faults flicker;
    flicker.plt = 1.2f;
    Faults unbalance;
    unbalance.unbalance = 2.5f;
    const Violation violations[] = {
        { "one phase 94.9 % within", lowPhase, "Mean RMS voltage", "95 %" },
        { "frequency +1.2 %", frequency, "Frequency", "99.5 %" },
        { "THD 8.5 %", thd, "Voltage THD", "95 %" },
        { "Plt 1.2", flicker, "Long-term flicker", "95 %", true },
        { "unbalance 2.5 %", unbalance, "Negative-sequence unbalance", "95 %", false, true },
    };
    for (const InstrumentLog& log : Instruments)
        for (const Violation& v : violations) {
            if ((v.needsFlicker && !log.flicker) || (v.needsUnbalance && !log.unbalance))
                continue;
            SCOPED_TRACE(std::string(log.name) + ": " + v.name);
            qz::vector list;
            AddMeans(list, log, WeekOfMeans, v.faults);
            const auto weeks = ReportWeeks(list, ConfigOf(log));
            ASSERT_EQ(weeks.size(), 1u);
            for (const auto& [row, verdict] : Verdicts(weeks[0])) {
                const bool target = row.rfind(v.measure, 0) == 0 &&
                    row.size() >= std::strlen(v.required) &&
                    row.compare(
                        row.size() - std::strlen(v.required), std::string::npos, v.required) == 0;
                if (target) {
                    EXPECT_EQ(verdict, "FAIL") << row;
                } else if (verdict != Dash) {
                    EXPECT_EQ(verdict, "Pass") << row;
                }
            }
            EXPECT_EQ(Headline(weeks[0]).rfind("Outside its limits", 0), 0u) << Headline(weeks[0]);
        }
}

TEST(En50160Instruments, ThePhaseJustShortOfNinetyFivePercentReadsSo)
{
    const InstrumentLog& logger = Instruments[2];
    Faults f;
    f.lowMeans = 51;
    qz::vector list;
    AddMeans(list, logger, WeekOfMeans, f);
    const auto weeks = ReportWeeks(list, ConfigOf(logger));
    ASSERT_EQ(weeks.size(), 1u);
    for (const std::string& row : weeks[0])
        if (row.rfind("Mean RMS voltage | Un \xC2\xB1", 0) == 0) {
            const auto cells = Cells(row);
            ASSERT_EQ(cells.size(), 7u);
            EXPECT_EQ(cells[3], "100.0 % pass");
            EXPECT_EQ(cells[5], "94.9 % fail");
        }
}

TEST(En50160Instruments, AOneDayTailGetsNoVerdictWhateverItHolds)
{
    for (const InstrumentLog& log : Instruments) {
        SCOPED_TRACE(log.name);
        qz::vector list;
        AddMeans(list, log, WeekOfMeans, {});
        Faults bad;
        bad.lowMeans = WeekOfMeans + DayOfMeans; // every mean of the tail is low
        bad.thd = 12;
        AddMeans(list, log, DayOfMeans, bad, WeekOfMeans);
        const auto weeks = ReportWeeks(list, ConfigOf(log));
        ASSERT_EQ(weeks.size(), 2u);
        EXPECT_EQ(Verdict(weeks[0], "Mean RMS voltage", "95 %"), "Pass");
        const std::string headline = Headline(weeks[1]);
        EXPECT_EQ(
            headline.rfind("Incomplete week (144 of 1008 intervals recorded): no verdict", 0), 0u)
            << headline;
        for (const auto& [row, verdict] : Verdicts(weeks[1]))
            EXPECT_TRUE(verdict == "incomplete 144 of 1008" || verdict == Dash)
                << row << ": " << verdict;
        EXPECT_EQ(Verdict(weeks[1], "Mean RMS voltage", "95 %"), "incomplete 144 of 1008");
    }
}

TEST(En50160Instruments, ALogWithoutVoltagesClaimsNoPass)
{
    qz::vector list;
    for (int i = 0; i < WeekOfMeans; ++i)
        AddSystemValue<Frecuencia>(list, Start + (i + 1) * TenMinutes, 50.0f);
    const auto weeks = ReportWeeks(list, ConfigOf(Instruments[2]));
    ASSERT_EQ(weeks.size(), 1u);
    const std::string headline = Headline(weeks[0]);
    EXPECT_EQ(headline.find("Every characteristic"), std::string::npos) << headline;
    EXPECT_NE(headline.find("supply voltage"), std::string::npos) << headline;
    EXPECT_EQ(Verdict(weeks[0], "Mean RMS voltage", "95 %"), Dash);
    EXPECT_EQ(Verdict(weeks[0], "Frequency", "99.5 %"), "Pass");
}

TEST(En50160Instruments, EventsLongerThanAMinuteHaveTheirOwnColumn)
{
    qz::vector list;
    AddMeans(list, Instruments[2], WeekOfMeans, {});
    AddEvent<Dip>(list, Start + 1, 0, 70, 100.0f); // 70 s at 43 %
    AddEvent<Swell>(list, Start + 2, 1, 90, 260.0f);
    const auto weeks = ReportWeeks(list, ConfigOf(Instruments[2]));
    ASSERT_EQ(weeks.size(), 1u);
    std::vector<std::string> dipHeads, dipRow, swellHeads, swellRow;
    for (const std::string& line : weeks[0]) {
        const auto cells = Cells(line);
        if (!cells.empty() && cells[0] == "Residual voltage u")
            dipHeads = cells;
        if (!cells.empty() && cells[0].find("> u \xE2\x89\xA5 40 %") != std::string::npos)
            dipRow = cells;
        if (!cells.empty() && cells[0] == "Swell voltage u")
            swellHeads = cells;
        if (!cells.empty() && cells[0] == "120 > u > 110 %")
            swellRow = cells;
    }
    ASSERT_FALSE(dipHeads.empty());
    ASSERT_EQ(dipRow.size(), dipHeads.size());
    EXPECT_EQ(dipHeads.back(), "> 1 min");
    EXPECT_EQ(dipHeads[dipHeads.size() - 2], "5 \xE2\x80\x93 60 s");
    EXPECT_EQ(dipRow.back(), "1");
    EXPECT_EQ(dipRow[dipRow.size() - 2], "0");
    ASSERT_FALSE(swellHeads.empty());
    EXPECT_EQ(swellHeads.back(), "> 1 min");
    EXPECT_EQ(swellRow.back(), "1");
}

TEST(En50160Instruments, AWeekWithDaysMissingGetsNoVerdictAndTheWholeWeekKeepsItsOwn)
{
    for (const InstrumentLog& log : Instruments) {
        SCOPED_TRACE(log.name);
        qz::vector list;
        AddLogWithMissingDays(list, log);
        const auto weeks = ReportWeeks(list, ConfigOf(log));
        ASSERT_EQ(weeks.size(), 2u);
        const std::string gap = Headline(weeks[0]);
        EXPECT_EQ(gap.rfind("Incomplete week (432 of 1008 intervals recorded): no verdict", 0), 0u)
            << gap;
        for (const auto& [row, verdict] : Verdicts(weeks[0]))
            EXPECT_TRUE(verdict == "incomplete 432 of 1008" || verdict == Dash)
                << row << ": " << verdict;
        EXPECT_EQ(Verdict(weeks[0], "Mean RMS voltage", "95 %"), "incomplete 432 of 1008");
        EXPECT_EQ(Verdict(weeks[0], "Harmonic 5", "95 %"), "incomplete 432 of 1008");

        EXPECT_EQ(Headline(weeks[1]).find("Incomplete"), std::string::npos) << Headline(weeks[1]);
        for (const auto& [row, verdict] : Verdicts(weeks[1]))
            EXPECT_TRUE(verdict == "Pass" || verdict == Dash) << row << ": " << verdict;
        EXPECT_EQ(Verdict(weeks[1], "Mean RMS voltage", "95 %"), "Pass");
        EXPECT_EQ(Verdict(weeks[1], "Frequency", "99.5 %"), "Pass");
    }
}

TEST(En50160Instruments, AGermanReaderIsToldTheCountOfTheIncompleteWeek)
{
    const ProgramGerman german;
    const InstrumentLog& logger = Instruments[2];
    qz::vector list;
    AddLogWithMissingDays(list, logger);
    const auto lines = ReportLines(list, ConfigOf(logger));
    const auto headline = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Unvollst\xC3\xA4ndige Woche (432 von 1008 ", 0) == 0;
    });
    ASSERT_NE(headline, lines.end());
    EXPECT_NE(headline->find("keine Bewertung"), std::string::npos) << *headline;
}

// The voltage records of days 2 to 5 are missing while every other measure was logged all
// week: the voltage rows are not judged on the 3 days left, the other characteristics are.
TEST(En50160Instruments, ACharacteristicMissingDaysIsLeftUnjudgedAndTheOthersJudged)
{
    struct Case {
        const char* name;
        float thd;
        const char* headline;
    };
    const Case cases[] = {
        { "the rest within", 3.0f, "Not judged, as means are missing from the week: supply" },
        { "THD outside", 8.5f, "Outside its limits: THD." },
    };
    const std::string unjudged =
        "Not judged, as means are missing from the week: supply voltage (432 of 1008 intervals "
        "recorded).";
    for (const InstrumentLog& log : Instruments)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(log.name) + ": " + c.name);
            Faults gap;
            gap.thd = c.thd;
            Faults noVoltage = gap;
            noVoltage.voltage = false;
            qz::vector list;
            AddMeans(list, log, DayOfMeans, gap);
            AddMeans(list, log, 4 * DayOfMeans, noVoltage, DayOfMeans);
            AddMeans(list, log, 2 * DayOfMeans, gap, 5 * DayOfMeans);
            AddMeans(list, log, WeekOfMeans, {}, WeekOfMeans);
            const auto weeks = ReportWeeks(list, ConfigOf(log));
            ASSERT_EQ(weeks.size(), 2u);

            const std::string headline = Headline(weeks[0]);
            EXPECT_EQ(headline.rfind(c.headline, 0), 0u) << headline;
            EXPECT_NE(headline.find(unjudged), std::string::npos) << headline;
            EXPECT_EQ(Verdict(weeks[0], "Mean RMS voltage", "95 %"), "incomplete 432 of 1008");
            EXPECT_EQ(Verdict(weeks[0], "Mean RMS voltage", "always"), "incomplete 432 of 1008");
            EXPECT_EQ(Verdict(weeks[0], "Voltage THD", "95 %"), c.thd > 8 ? "FAIL" : "Pass");
            EXPECT_EQ(Verdict(weeks[0], "Frequency", "99.5 %"), "Pass");
            EXPECT_EQ(Verdict(weeks[0], "Harmonic 5", "95 %"), "Pass");
            EXPECT_EQ(Verdict(weeks[0], "Long-term flicker", "95 %"), log.flicker ? "Pass" : Dash);

            // The whole week keeps the verdicts a whole log gets.
            EXPECT_EQ(Headline(weeks[1]).find("Not judged"), std::string::npos);
            qz::vector whole;
            AddMeans(whole, log, WeekOfMeans, {});
            const auto wholeWeeks = ReportWeeks(whole, ConfigOf(log));
            ASSERT_EQ(wholeWeeks.size(), 1u);
            EXPECT_EQ(Verdicts(weeks[1]), Verdicts(wholeWeeks[0]));
            EXPECT_EQ(Headline(weeks[1]), Headline(wholeWeeks[0]));
        }
}

// The other measures fill the interval whose voltage mean is missing; the 10-s frequencies
// cover it too, in their own 10-s intervals.
TEST(En50160Instruments, OneMissingVoltageMeanBesideTenSecondFrequenciesLeavesTheVoltageUnjudged)
{
    const InstrumentLog& analyser = Instruments[0];
    qz::vector list;
    for (int i = 0; i < WeekOfMeans; ++i) {
        const double end = Start + (i + 1) * TenMinutes;
        for (int k = 59; k >= 0; --k)
            AddSystemValue<Frecuencia10s>(list, end - k * 10 * Second, 50.0f);
        Faults f;
        f.voltage = i != 500;
        AddMean(list, analyser, end, i, f);
    }
    const auto weeks = ReportWeeks(list, ConfigOf(analyser));
    ASSERT_EQ(weeks.size(), 1u);
    EXPECT_EQ(Verdict(weeks[0], "Mean RMS voltage", "95 %"), "incomplete 1007 of 1008");
    EXPECT_EQ(Verdict(weeks[0], "10-s mean frequency", "99.5 %"), "Pass");
    EXPECT_EQ(Verdict(weeks[0], "Voltage THD", "95 %"), "Pass");
    const std::string headline = Headline(weeks[0]);
    EXPECT_EQ(headline.find("Every characteristic is within"), std::string::npos) << headline;
    EXPECT_NE(headline.find("supply voltage (1007 of 1008 intervals recorded)"), std::string::npos)
        << headline;
}

// Three weeks whose second, or second to fifth of six, hold no record: every week is listed
// with its own number, and the weeks with records keep the verdicts of the whole log.
TEST(En50160Instruments, WeeksWithoutRecordsKeepTheirNumbers)
{
    struct Case {
        const char* name;
        int weeks;
        std::vector<int> recorded; // weeks with means, from 0
        std::vector<std::string> headings; // beginnings of the week headings read back
    };
    const Case cases[] = {
        { "one week without", 3, { 0, 2 }, { "Week 1: ", "Week 2: ", "Week 3: " } },
        { "a run of four", 6, { 0, 5 }, { "Week 1: ", "Weeks 2 to 5: ", "Week 6: " } },
    };
    const InstrumentLog& logger = Instruments[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qz::vector gappy, whole;
        for (int w = 0; w < c.weeks; ++w) {
            if (std::find(c.recorded.begin(), c.recorded.end(), w) != c.recorded.end())
                AddMeans(gappy, logger, WeekOfMeans, {}, w * WeekOfMeans);
            AddMeans(whole, logger, WeekOfMeans, {}, w * WeekOfMeans);
        }
        const auto weeks = ReportWeeks(gappy, ConfigOf(logger));
        ASSERT_EQ(weeks.size(), c.headings.size());
        for (std::size_t i = 0; i < weeks.size(); ++i)
            EXPECT_EQ(weeks[i][0].rfind(c.headings[i], 0), 0u) << weeks[i][0];
        EXPECT_EQ(weeks[1], (std::vector<std::string> { weeks[1][0], "No records: no verdict." }));
        // The empty weeks lie between the weeks around them.
        EXPECT_EQ(Span(weeks[0][0]).second, Span(weeks[1][0]).first);
        EXPECT_EQ(Span(weeks[1][0]).second, Span(weeks[2][0]).first);

        const auto wholeWeeks = ReportWeeks(whole, ConfigOf(logger));
        ASSERT_EQ(wholeWeeks.size(), std::size_t(c.weeks));
        EXPECT_EQ(Verdicts(weeks[0]), Verdicts(wholeWeeks[0]));
        EXPECT_EQ(Verdicts(weeks[2]), Verdicts(wholeWeeks.back()));
        EXPECT_EQ(Verdict(weeks[2], "Mean RMS voltage", "95 %"), "Pass");
    }
}

TEST(En50160Instruments, AGermanReaderIsToldWhatWasLeftUnjudgedAndWhichWeeksHoldNothing)
{
    const ProgramGerman german;
    const InstrumentLog& logger = Instruments[2];
    Faults noVoltage;
    noVoltage.voltage = false;
    qz::vector list;
    AddMeans(list, logger, 3 * DayOfMeans, {});
    AddMeans(list, logger, 4 * DayOfMeans, noVoltage, 3 * DayOfMeans);
    AddMeans(list, logger, WeekOfMeans, {}, 2 * WeekOfMeans);
    const auto lines = ReportLines(list, ConfigOf(logger));
    const auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("Nicht beurteilt, da der Woche Mittelwerte fehlen: Versorgungsspannung (432 "
                    "von 1008 Intervallen aufgezeichnet)."));
    EXPECT_TRUE(has("unvollst\xC3\xA4ndig 432 von 1008"));
    EXPECT_TRUE(has("Woche 2: "));
    EXPECT_TRUE(has("Keine Datens\xC3\xA4tze: keine Bewertung."));
}

// ---- logs decoded from the recorder's memory ----

namespace {

// What the recorder measured in one interval of its flicker list: harmonics in % of the
// fundamental (the recorder's 0.0977 % steps) and the short-term flicker.
struct RecorderSet {
    std::array<int, 26> codes {}; // harmonic magnitude codes by order
    int pst = 0; // in 1/256
};

double Magnitude(int code)
{
    return code <= 100 ? code * 25.0 / 256.0 : (code - 80) * 125.0 / 256.0;
}

// Sets 1 to 3 of every 10 carry a third and a fifth harmonic of 5.9 %: THD 8.4 %, beyond its
// 8 %, and the third beyond its 5 %; the fifth stays within its 6 %.
RecorderSet SetOf(int set)
{
    RecorderSet r;
    r.codes.fill(3); // 0.29 %
    r.codes[2] = 10; // 0.98 %
    const bool high = set % 10 < 3;
    r.codes[3] = high ? 60 : 41;
    r.codes[5] = high ? 60 : 41;
    r.pst = 128; // 0.5
    return r;
}

// A healthy 231 V (in eighths of a volt), with 30 intervals at 87 %: 99.7 % within ±10 %.
int HalfCycleAverage(int interval)
{
    return interval % 336 == 7 ? 1608 : 1848;
}

recorder_image::Stamp StampOf(double time)
{
    const DateTimeParts p = DecodeDateTime(time);
    return { p.year - 2000, p.month, p.day, p.hour, p.minute, p.second };
}

// How a recorder recorded its week: the recording interval, its flicker interval (THD,
// harmonics and short-term flicker), the flicker interval whose end its first set stamps, the
// days it recorded, the intervals it measured nothing in and the seconds more it paused after
// them, by which its later intervals come off the grid of the first; and the samples of a
// transient in its first interval, which move what follows in the memory's blocks.
struct RecorderShape {
    int intervalSeconds;
    int flickerSeconds = 600;
    int firstSet = 1;
    int days = 7;
    int unmeasuredFrom = 0;
    int unmeasuredIntervals = 0;
    int unmeasuredSeconds = 0;
    int transientSamples = 0;
};

// The recorder's memory, as its newer firmware writes it: each interval a main stamp with the
// half-cycle voltage and the frequency; every flicker interval, from the end of `firstSet` of
// them, a flicker stamp with a set of harmonics and the short-term flicker.
std::vector<std::uint8_t> RecorderWeek(const RecorderShape& shape, double start)
{
    using namespace recorder_image;
    Image image;
    const int intervals = shape.days * 86400 / shape.intervalSeconds;
    for (int i = 0; i < intervals; ++i) {
        if (i >= shape.unmeasuredFrom && i < shape.unmeasuredFrom + shape.unmeasuredIntervals)
            continue;
        const int seconds = i * shape.intervalSeconds;
        const bool resumed =
            shape.unmeasuredIntervals > 0 && i >= shape.unmeasuredFrom + shape.unmeasuredIntervals;
        const double time = start + (seconds + (resumed ? shape.unmeasuredSeconds : 0)) * Second;
        const int average = HalfCycleAverage(i);
        image << TimeStamp(6, StampOf(time)) << HalfCycle(0, average + 8, average, average - 8)
              << ThreeFields(23, 0, 0, 0, 0); // 50 Hz
        if (i == 0 && shape.transientSamples > 0) {
            image << TimeStamp(21, StampOf(time + 5 * Second));
            for (int k = 0; k < shape.transientSamples; ++k)
                image << TransientSamples(k, -k, 2 * k);
        }
        const int set = seconds / shape.flickerSeconds;
        if (seconds % shape.flickerSeconds != 0 || set < shape.firstSet)
            continue;
        const RecorderSet values = SetOf(set);
        image << TimeStamp(7, StampOf(time));
        // Codes 0 to 5 carry orders 3-9, 2-8, 11-17, 10-16, 19-25 and 18-24 by twos.
        const int firsts[] = { 3, 2, 11, 10, 19, 18 };
        for (int code = 0; code < 6; ++code) {
            std::array<std::uint8_t, 4> magnitudes {};
            for (int k = 0; k < 4; ++k) {
                const int order = firsts[code] + 2 * k;
                magnitudes[std::size_t(k)] =
                    std::uint8_t(order <= 25 ? values.codes[std::size_t(order)] : 0);
            }
            image << Harmonics(0, code, magnitudes);
        }
        image << Flicker(0, values.pst / 256, values.pst % 256);
    }
    return image.bytes();
}

// The recorder's memory through the program's decoder, as downloaded (the download tells the
// flicker interval, and the bytes of `lost` did not arrive) and prepared as a log window
// prepares it.
void DecodeRecorder(LogDocument& log, const RecorderShape& shape,
    std::function<decoders::ImageGap(const std::vector<std::uint8_t>&)> lost = {})
{
    const double start = *EncodeDateTime({ 2025, 3, 3, 0, 0, 0 });
    log.Config.instrumentType = Instrument::Recorder6250;
    log.Config.Topol = 2; // the recorder's own wiring, as its download opens
    log.Config.firmware = "1.26";
    log.Config.interval = shape.intervalSeconds * Second;
    log.Config.secondInterval = shape.flickerSeconds * Second;
    log.Config.PT = 1;
    log.Config.ST = 1000;
    log.Config.FNom = 50;
    std::vector<std::uint8_t> bytes = RecorderWeek(shape, start);
    decoders::DownloadImage image;
    if (lost) {
        const decoders::ImageGap gap = lost(bytes);
        std::fill(
            bytes.begin() + std::ptrdiff_t(gap.begin), bytes.begin() + std::ptrdiff_t(gap.end), 0);
        image.gaps = { gap };
    }
    image.bytes = std::as_bytes(std::span(bytes));
    ASSERT_TRUE(decoders::RecorderDecoder().Decode(image, log));
    SurveyRecords(log.Config, log.Records, 0);
    if (const std::optional<float> nominal = RecorderNominalVoltage(log.Records))
        log.Config.VNom = *nominal;
}

// The verdict a share of `within` of `count` values gives against the limit's rule.
std::string ExpectedVerdict(int within, int count, double requiredShare)
{
    return 100.0 * within >= requiredShare * count - 1e-9 ? "Pass" : "FAIL";
}

} // namespace

// A limit's row as Verdicts() names it.
std::string RowName(const en50160::Limit& l)
{
    using en50160::Measure;
    const std::string measure = l.measure == Measure::Voltage ? "Mean RMS voltage"
        : l.measure == Measure::Frequency                     ? "Frequency (logged interval)"
        : l.measure == Measure::Flicker                       ? "Long-term flicker Plt"
        : l.measure == Measure::Unbalance                     ? "Negative-sequence unbalance"
        : l.measure == Measure::Thd                           ? "Voltage THD"
                                    : "Harmonic " + std::to_string(l.order);
    std::ostringstream share;
    share << l.requiredShare << " %";
    return measure + " / " + (l.requiredShare >= 100 ? "always" : share.str());
}

// A characteristic's own intervals in the week from `first`: those `period` long, aligned to
// its first value at `origin`, that end in the week; a list that begins up to one period after
// the log's first record began with the log, and the interval ending at that record is none of
// its own.
std::uint32_t OwnIntervals(double first, double origin, double period)
{
    const double slack = 0.5 * Second;
    std::uint32_t count = 0;
    for (double end = origin - std::floor((origin - first + slack) / period) * period;
         end < first + 7 - slack; end += period)
        count += !(origin - first <= period + slack && std::abs(end - first) < slack);
    return count;
}

// Every characteristic of a recorder's week is judged, each on its own list and in the period
// the recorder keeps for it: the flicker list (THD, harmonics, flicker) comes every flicker
// interval whatever the recording interval, long-term flicker every twelve of them. Every
// count of the evaluation, of every limit and every characteristic's intervals, is the one the
// test computes from what it wrote, at 1 s, 1 min and 10 min, at the recorder's 1-min and
// 15-min flicker intervals too, and with the flicker list starting three hours late (its
// verdicts withheld, its count against the week's whole intervals). The report's verdicts
// follow the shares.
TEST(En50160Instruments, ARecordersWeekFromItsMemoryIsCountedInEachCharacteristicsOwnPeriod)
{
    const RecorderShape shapes[] = { { 600 }, { 60 }, { 1 }, { 1, 60 }, { 60, 900 },
        { 600, 600, 18 } };
    for (const RecorderShape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.intervalSeconds) + " s interval, " +
            std::to_string(shape.flickerSeconds) + " s flicker interval from the " +
            std::to_string(shape.firstSet) + ". on");
        LogDocument log;
        DecodeRecorder(log, shape);
        const en50160::Evaluation evaluation = en50160::Evaluate(log.Records, log.Config);
        ASSERT_EQ(evaluation.weeks.size(), 1u);
        const en50160::Week& week = evaluation.weeks[0];

        // The test's own counts, from what the memory holds.
        const double first = log.Records.FirstTime();
        const int intervals = 7 * 86400 / shape.intervalSeconds;
        const int lastSet = 7 * 86400 / shape.flickerSeconds - 1;
        const int sets = lastSet - shape.firstSet + 1;
        const int plts = sets / 12;
        const double flicker = shape.flickerSeconds * Second;
        const double nominal = log.Config.VNom;
        std::map<std::size_t, en50160::Tally> expected; // by limit, of the one phase
        // A value of the measure (an order's for harmonics) in every limit of it.
        const auto count = [&expected](en50160::Measure measure, int order, double value) {
            for (std::size_t i = 0; i < en50160::Limits().size(); ++i) {
                const en50160::Limit& l = en50160::Limits()[i];
                if (l.measure != measure || l.order != order)
                    continue;
                ++expected[i].intervals;
                expected[i].within += value >= l.lower - 1e-6 && value <= l.upper + 1e-6;
            }
        };
        for (int i = 0; i < intervals; ++i) {
            count(en50160::Measure::Voltage, 0,
                100.0 * (HalfCycleAverage(i) * 0.125 - nominal) / nominal);
            count(en50160::Measure::Frequency, 0, 0.0); // 50 Hz
        }
        for (int set = shape.firstSet; set <= lastSet; ++set) {
            const RecorderSet values = SetOf(set);
            double squares = 0;
            for (int order = 2; order <= 25; ++order) {
                const double m = Magnitude(values.codes[std::size_t(order)]);
                squares += m * m;
                count(en50160::Measure::Harmonic, order, m);
            }
            count(en50160::Measure::Thd, 0, std::sqrt(squares));
        }
        for (int plt = 0; plt < plts; ++plt)
            count(en50160::Measure::Flicker, 0, 0.5); // every Pst 0.5
        for (std::size_t i = 0; i < en50160::Limits().size(); ++i) {
            SCOPED_TRACE(RowName(en50160::Limits()[i]));
            const en50160::LimitResult& result = week.limits[i];
            EXPECT_EQ(result.phases[0].intervals, expected[i].intervals);
            EXPECT_EQ(result.phases[0].within, expected[i].within);
            EXPECT_EQ(result.phases[1].intervals + result.phases[2].intervals, 0u);
        }
        const double firstSet = first + shape.firstSet * flicker;
        using en50160::Measure;
        const std::map<Measure, en50160::Coverage> coverage {
            { Measure::Voltage, { std::uint32_t(intervals), std::uint32_t(intervals) } },
            { Measure::Frequency, { std::uint32_t(intervals), std::uint32_t(intervals) } },
            { Measure::Thd, { std::uint32_t(sets), OwnIntervals(first, firstSet, flicker) } },
            { Measure::Harmonic, { std::uint32_t(sets), OwnIntervals(first, firstSet, flicker) } },
            { Measure::Flicker,
                { std::uint32_t(plts),
                    OwnIntervals(first, firstSet + 11 * flicker, 12 * flicker) } },
            { Measure::Unbalance, {} },
        };
        for (const auto& [measure, counted] : coverage) {
            SCOPED_TRACE(int(measure));
            EXPECT_EQ(week.CoverageOf(measure).recorded, counted.recorded);
            EXPECT_EQ(week.CoverageOf(measure).inWeek, counted.inWeek);
        }

        const auto weeks = ReportWeeks(log.Records, log.Config);
        ASSERT_EQ(weeks.size(), 1u);
        std::map<std::string, std::string> verdicts;
        for (const auto& [limit, tally] : expected) {
            const en50160::Limit& l = en50160::Limits()[limit];
            const en50160::Coverage& own = coverage.at(l.measure);
            verdicts[RowName(l)] = own.recorded < own.inWeek
                ? "incomplete " + std::to_string(own.recorded) + " of " + std::to_string(own.inWeek)
                : ExpectedVerdict(int(tally.within), int(tally.intervals), l.requiredShare);
        }
        verdicts["Negative-sequence unbalance / 95 %"] = Dash; // not recorded
        EXPECT_EQ(Verdicts(weeks[0]), verdicts);
        if (shape.firstSet == 1) {
            EXPECT_EQ(verdicts["Voltage THD / 95 %"], "FAIL");
            EXPECT_EQ(verdicts["Harmonic 3 / 95 %"], "FAIL");
            EXPECT_EQ(verdicts["Mean RMS voltage / 95 %"], "Pass");
        }
    }
}

// A recorder's memory of 15 days whose second day lost flicker sets to a gap: long-term flicker
// goes on after it, counted afresh, so the whole week after the gap is judged on its Plt, one
// every two hours (twelve ten-minute values) as in a download without loss: after six sets
// lost, half an interval off the count from the first value, and after a memory block at
// 10 min and 1 min, also one that held a stretch the recorder measured nothing in, and one of
// 37 minutes at 10 min just before the week, after which every value of every kind sits off
// the first one's grid. Every week counts exactly the values of each kind whose times lie in
// it, in its shares and in its intervals.
TEST(En50160Instruments, ARecordersWeekAfterALostBlockIsJudgedOnItsLongTermFlicker)
{
    // The bytes from the flicker stamp of one set to that of another, from the first.
    const auto sets = [](std::size_t first, std::size_t end) {
        return [first, end](const std::vector<std::uint8_t>& bytes) {
            std::vector<std::size_t> stamps;
            for (std::size_t at = 0; at + 6 <= bytes.size(); at += 6)
                if ((bytes[at] & 0x1F) == 7)
                    stamps.push_back(at);
            return decoders::ImageGap { stamps.at(first), stamps.at(end) };
        };
    };
    const auto block = [](std::size_t number) {
        return [number](const std::vector<std::uint8_t>&) {
            return decoders::ImageGap { number * 1024, (number + 1) * 1024 };
        };
    };
    // The block that holds the main stamp of `interval`.
    const auto blockOfInterval = [](std::size_t interval) {
        return [interval](const std::vector<std::uint8_t>& bytes) {
            std::size_t stamps = 0;
            std::size_t at = 0;
            for (; at + 6 <= bytes.size(); at += 6)
                if ((bytes[at] & 0x1F) == 6 && stamps++ == interval)
                    break;
            return decoders::ImageGap { at / 1024 * 1024, at / 1024 * 1024 + 1024 };
        };
    };
    struct Case {
        const char* name;
        RecorderShape shape;
        std::function<decoders::ImageGap(const std::vector<std::uint8_t>&)> lost;
    };
    const Case cases[] = {
        { "six sets, half a long-term interval", { 600, 600, 1, 15 }, sets(156, 162) },
        { "a memory block at 10 min", { 600, 600, 1, 15 }, block(12) },
        { "a memory block at 1 min", { 60, 600, 1, 15 }, block(40) },
        { "half an hour unmeasured in a block at 10 min", { 600, 600, 1, 15, 200, 3 },
            blockOfInterval(200) },
        { "37 minutes unmeasured in a block at 1 min", { 60, 600, 1, 15, 2000, 37 },
            blockOfInterval(2000) },
        { "37 minutes unmeasured in a block at 10 min before the week",
            { 600, 600, 1, 15, 995, 3, 420, 90 }, blockOfInterval(995) },
        { "37 min 24 s unmeasured in a block at 10 min before the week, Plt 0.645 off",
            { 600, 600, 1, 15, 995, 3, 444, 90 }, blockOfInterval(995) },
    };
    // A kind's records whose times lie in each week, from the log's first record.
    const auto valuesByWeek = [](const qz::vector& records, std::uint8_t kind) {
        std::array<std::uint32_t, 3> counts {};
        const double first = records.FirstTime();
        for (std::uint32_t i = 0; i < records.Count(); ++i) {
            const Base& r = *records.Get(i);
            const auto week = std::llround((r.time - first) * 86400e3) / (7 * 86400000LL);
            if (r.kindTag == kind && week < 3)
                ++counts[std::size_t(week)];
        }
        return counts;
    };
    using en50160::Measure;
    const std::pair<Measure, std::uint8_t> kinds[] = { { Measure::Voltage,
                                                           MedidaHalfCycle::KindTag },
        { Measure::Frequency, Frecuencia::KindTag }, { Measure::Thd, THD::KindTag },
        { Measure::Harmonic, VHarm::KindTag }, { Measure::Flicker, Plt::KindTag } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogDocument log;
        DecodeRecorder(log, c.shape, c.lost);
        const en50160::Evaluation evaluation = en50160::Evaluate(log.Records, log.Config);
        ASSERT_EQ(evaluation.weeks.size(), 3u);
        const en50160::Coverage& flicker =
            evaluation.weeks[1].CoverageOf(en50160::Measure::Flicker);
        EXPECT_EQ(flicker.recorded, 84u);
        EXPECT_EQ(flicker.inWeek, 84u);
        for (const auto& [measure, kind] : kinds) {
            SCOPED_TRACE(int(measure));
            // The measure's first row: a harmonic's of the 2nd order.
            std::size_t limit = 0;
            while (en50160::Limits()[limit].measure != measure)
                ++limit;
            const std::array<std::uint32_t, 3> values = valuesByWeek(log.Records, kind);
            for (std::size_t w = 0; w < 3; ++w) {
                const en50160::Week& week = evaluation.weeks[w];
                EXPECT_EQ(week.limits[limit].phases[0].intervals, values[w]) << "week " << w;
                EXPECT_EQ(week.CoverageOf(measure).recorded, values[w]) << "week " << w;
            }
            EXPECT_EQ(evaluation.weeks[1].CoverageOf(measure).inWeek, values[1]);
        }
        EXPECT_TRUE(evaluation.weeks[1].complete);
        const auto weeks = ReportWeeks(log.Records, log.Config);
        ASSERT_EQ(weeks.size(), 3u);
        EXPECT_EQ(Verdict(weeks[1], "Long-term flicker", "95 %"), "Pass");
    }
}

// ---- logs decoded from the analyser's log store ----

namespace {

// What the analyser's log store holds, by the characteristic the report reads from it.
enum class StoreItem { Voltage, Frequency, Flicker, Unbalance, Thd, Harmonics };

// How a made analyser week deviates from a healthy supply.
struct AnalyserWeek {
    int highPltOfL1 = 0; // two-hour Plt values of L1 at 1.2, from the first
    StoreItem gapItem = StoreItem::Voltage; // whose values days 2 to 5 lack
    bool gap = false;
};

constexpr int FramesPerPlt = 12; // the two-hour Plt closes every twelfth ten-minute frame
// Item ids of the store: RMS voltage, frequency, unbalance, Plt, THD, the harmonic magnitudes
// from order 0.
constexpr std::uint16_t RmsId = 266, FrequencyId = 272, UnbalanceId = 279, PltId = 290, ThdId = 702,
                        HarmonicId = 294;

// A week of an analyser's log store in a star wiring: ten-minute frames of voltages,
// frequency, unbalance, THD and harmonics, and the long-term flicker every two hours.
std::vector<std::uint8_t> AnalyserStore(const AnalyserWeek& week)
{
    std::vector<std::tuple<std::uint16_t, unsigned, float, float>> scales {
        { FrequencyId, 0, 0.01f, 0 }, { UnbalanceId, 0, 0.01f, 0 }
    };
    for (unsigned phase = 0; phase < 3; ++phase) {
        scales.push_back({ RmsId, phase, 0.1f, 0 });
        scales.push_back({ PltId, phase, 0.01f, 0 });
        scales.push_back({ ThdId, phase, 0.01f, 0 });
        for (std::uint16_t order = 1; order <= 25; ++order)
            scales.push_back({ std::uint16_t(HarmonicId + order), phase, 0.01f, 0 });
    }
    logstore_image::Store store;
    store.Header(0, scales);
    using Item = std::tuple<std::uint16_t, unsigned, std::uint16_t, std::array<std::uint16_t, 3>>;
    const auto value = [](std::uint16_t v) { return std::array<std::uint16_t, 3> { v, v, v }; };
    for (int i = 0; i < WeekOfMeans; ++i) {
        const bool gap = week.gap && i >= DayOfMeans && i < 5 * DayOfMeans;
        const auto has = [&](StoreItem item) { return !(gap && week.gapItem == item); };
        std::vector<Item> items;
        if (has(StoreItem::Frequency))
            items.push_back({ FrequencyId, 0, 0, value(5000) });
        if (has(StoreItem::Unbalance))
            items.push_back({ UnbalanceId, 0, 0, value(100) });
        const int plt = (i + 1) / FramesPerPlt - 1; // which Plt this frame closes
        for (unsigned phase = 0; phase < 3; ++phase) {
            if (has(StoreItem::Voltage))
                items.push_back({ RmsId, phase, 0, value(2310) });
            if (has(StoreItem::Thd))
                items.push_back({ ThdId, phase, 0, value(300) });
            if (has(StoreItem::Flicker) && (i + 1) % FramesPerPlt == 0)
                items.push_back(
                    { PltId, phase, 0, value(phase == 0 && plt < week.highPltOfL1 ? 120 : 50) });
            if (has(StoreItem::Harmonics))
                for (std::uint16_t order = 1; order <= 25; ++order)
                    items.push_back({ std::uint16_t(HarmonicId + order), phase, 0,
                        value(order == 1 ? 10000 : 20) });
        }
        store.Trend(std::uint64_t(i + 1) * 600000, items);
    }
    return store.bytes();
}

void DecodeAnalyser(LogDocument& log, const AnalyserWeek& week)
{
    const std::vector<std::uint8_t> bytes = AnalyserStore(week);
    ASSERT_TRUE(decoders::ReadLogStoreImage(bytes.data(), bytes.size(), log, { "Q57", "3.04" }).ok);
    log.Config.location = "Umspannwerk Nord";
}

} // namespace

// Long-term flicker is a two-hour value: 84 of them fill the week, and L1's 78 within its limit
// are 92.8 %, a fail; the other characteristics pass on their ten-minute means.
TEST(En50160Instruments, AnAnalysersWeekIsJudgedOnItsTwoHourFlicker)
{
    AnalyserWeek week;
    week.highPltOfL1 = 6;
    LogDocument log;
    DecodeAnalyser(log, week);
    const auto weeks = ReportWeeks(log.Records, log.Config);
    ASSERT_EQ(weeks.size(), 1u);
    const int plts = WeekOfMeans / FramesPerPlt;
    EXPECT_EQ(ExpectedVerdict(plts - week.highPltOfL1, plts, 95), "FAIL");
    for (const auto& [row, verdict] : Verdicts(weeks[0]))
        EXPECT_EQ(verdict, row.rfind("Long-term flicker", 0) == 0 ? "FAIL" : "Pass") << row;
    for (const std::string& row : LimitRows(weeks[0]))
        if (row.rfind("Long-term flicker", 0) == 0) {
            const auto cells = Cells(row);
            ASSERT_EQ(cells.size(), 7u);
            EXPECT_EQ(cells[3], "92.8 % fail");
            EXPECT_EQ(cells[4], "100.0 % pass");
        }
    EXPECT_EQ(Headline(weeks[0]),
        "Outside its limits: flicker. Within their limits: supply voltage, frequency, "
        "unbalance, THD and harmonics.");
}

// Days 2 to 5 of one characteristic's values are missing, each in turn: that one alone reads
// incomplete, counted in its own intervals, and the others keep their verdicts.
TEST(En50160Instruments, ACharacteristicsMissingDaysLeaveOnlyItUnjudged)
{
    struct Case {
        StoreItem item;
        const char* row; // its limit row
        const char* count; // of its own intervals
        const char* name; // in the week's line
    };
    const Case cases[] = {
        { StoreItem::Voltage, "Mean RMS voltage / 95 %", "432 of 1008", "supply voltage" },
        { StoreItem::Frequency, "Frequency (logged interval) / 99.5 %", "432 of 1008",
            "frequency" },
        { StoreItem::Flicker, "Long-term flicker Plt / 95 %", "36 of 84", "flicker" },
        { StoreItem::Unbalance, "Negative-sequence unbalance / 95 %", "432 of 1008", "unbalance" },
        { StoreItem::Thd, "Voltage THD / 95 %", "432 of 1008", "THD" },
        { StoreItem::Harmonics, "Harmonic 5 / 95 %", "432 of 1008", "harmonics" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyserWeek week;
        week.gap = true;
        week.gapItem = c.item;
        LogDocument log;
        DecodeAnalyser(log, week);
        const auto weeks = ReportWeeks(log.Records, log.Config);
        ASSERT_EQ(weeks.size(), 1u);
        const auto verdicts = Verdicts(weeks[0]);
        EXPECT_EQ(verdicts.at(c.row), std::string("incomplete ") + c.count);
        for (const auto& [row, verdict] : verdicts)
            if (verdict.rfind("incomplete", 0) != 0)
                EXPECT_EQ(verdict, "Pass") << row;
            else
                EXPECT_EQ(verdict, std::string("incomplete ") + c.count) << row;
        const std::string headline = Headline(weeks[0]);
        EXPECT_EQ(headline.rfind(std::string("Not judged, as means are missing from the week: ") +
                          c.name + " (" + c.count + " intervals recorded). Within their limits: ",
                      0),
            0u)
            << headline;
    }
}

// The week's line says first what failed, then what was left unjudged or is not recorded, and
// last what passed, in the reader's language.
TEST(En50160Instruments, TheWeeksLineNamesFailuresFirstAndPassesLastInEnglishAndGerman)
{
    struct Case {
        const char* name;
        std::function<void(LogDocument&)> decode;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        { "analyser: flicker fails, THD misses days",
            [](LogDocument& log) {
                AnalyserWeek week;
                week.highPltOfL1 = 6;
                week.gap = true;
                week.gapItem = StoreItem::Thd;
                DecodeAnalyser(log, week);
            },
            "Outside its limits: flicker. Not judged, as means are missing from the week: THD "
            "(432 of 1008 intervals recorded). Within their limits: supply voltage, frequency, "
            "unbalance and harmonics.",
            "Au\xC3\x9F"
            "erhalb der Grenzwerte: Flicker. Nicht beurteilt, da der Woche Mittelwerte fehlen: "
            "THD (432 von 1008 Intervallen aufgezeichnet). Innerhalb ihrer Grenzwerte: "
            "Versorgungsspannung, Frequenz, Unsymmetrie und Oberschwingungen." },
        { "recorder: THD and harmonics fail, no unbalance",
            [](LogDocument& log) { DecodeRecorder(log, { 600 }); },
            "Outside its limits: THD and harmonics. Not evaluated, as the log does not record "
            "it: unbalance. Within their limits: supply voltage, frequency and flicker.",
            "Au\xC3\x9F"
            "erhalb der Grenzwerte: THD und Oberschwingungen. Nicht bewertet, da die "
            "Aufzeichnung es nicht enth\xC3\xA4lt: Unsymmetrie. Innerhalb ihrer Grenzwerte: "
            "Versorgungsspannung, Frequenz und Flicker." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogDocument log;
        c.decode(log);
        const auto weeks = ReportWeeks(log.Records, log.Config);
        ASSERT_EQ(weeks.size(), 1u);
        EXPECT_EQ(Headline(weeks[0]), c.english);

        const ProgramGerman german;
        const auto lines = ReportLines(log.Records, log.Config);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.german), lines.end());
    }
}

// ---- logs decoded from the logger's and the clamp meter's memory ----

namespace {

// Every `every`-th mean from the fourth on is 13 % low: below -10 %, within -15 %.
bool LowMean(int n, int every)
{
    return every > 0 && n % every == 3;
}

// A week of the logger's memory in its volts, amps and hertz mode at a 10-min interval.
void DecodeLogger(LogDocument& log, int lowEvery)
{
    loggertest::LoggerImageBuilder builder;
    builder.settings.intervalCode = 111;
    builder.settings.customInterval = 600;
    const double start = *EncodeDateTime({ 2025, 3, 3, 0, 10, 0 });
    const auto at = [](double time) {
        const DateTimeParts p = DecodeDateTime(time);
        return loggertest::Time(p.year - 2000, p.month, p.day, p.hour, p.minute, p.second);
    };
    builder.settings.time = at(start);
    for (int n = 0; n < WeekOfMeans; ++n)
        builder.records.push_back(loggertest::ThreePhaseTrendRecord(
            at(start + n * TenMinutes), LowMean(n, lowEvery) ? 15312 : 17600));
    log.Config.instrumentType = Instrument::Logger6280;
    const loggertest::Bytes image = builder.Build();
    ASSERT_GT(decoders::Decode6280Memory(
                  log.Config, log.Records, image, log.Screens, { "6280", "S1", "1.0" })
                  .count,
        0);
}

// A week of the clamp meter's voltage recording at a 1-min interval.
void DecodeClamp(LogDocument& log, int lowEvery)
{
    clamp::Image image;
    image.interval = 60;
    const double start = *EncodeDateTime({ 2025, 3, 3, 0, 1, 0 });
    const int minutes = 7 * 1440;
    image.areaCounts[0] = std::uint16_t(minutes);
    for (int n = 0; n < minutes; ++n) {
        const DateTimeParts p = DecodeDateTime(start + n / 1440.0);
        const int tenths = LowMean(n, lowEvery) ? 2010 : 2310;
        clamp::Entry record(clamp::kTrendEntry);
        record.time(6, p.year, p.month, p.day, p.hour, p.minute, p.second).u8(14, 2);
        record.triple(16, tenths - 25, tenths + 25, tenths).triple(22, 0, 2, 1);
        image.records.push_back(record.triple(64, 499, 501, 500));
    }
    log.Config.instrumentType = Instrument::ClampMeter582;
    ASSERT_NE(decoders::Decode582Memory(
                  log.Config, log.Records, log.Screens, image.bytes(), { "582", "1.7", "S1" }, {})
                  .result,
        0);
}

} // namespace

// The logger and the clamp meter record voltages and frequency only: those two are judged on
// the shares of what their memory holds, the rest is not recorded.
TEST(En50160Instruments, ALoggersAndAClampMetersWeekFromTheirMemoryAreJudgedOnTheirShares)
{
    struct Case {
        const char* name;
        std::function<void(LogDocument&, int)> decode;
        int means; // in the week
        int lowEvery;
    };
    const Case cases[] = {
        { "logger, one mean in 16 low", DecodeLogger, WeekOfMeans, 16 },
        { "logger, one mean in 25 low", DecodeLogger, WeekOfMeans, 25 },
        { "clamp meter, one mean in 16 low", DecodeClamp, 7 * 1440, 16 },
        { "clamp meter, one mean in 25 low", DecodeClamp, 7 * 1440, 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogDocument log;
        c.decode(log, c.lowEvery);
        const auto weeks = ReportWeeks(log.Records, log.Config);
        ASSERT_EQ(weeks.size(), 1u);
        int within = 0;
        for (int n = 0; n < c.means; ++n)
            within += !LowMean(n, c.lowEvery);
        const auto verdicts = Verdicts(weeks[0]);
        EXPECT_EQ(verdicts.at("Mean RMS voltage / 95 %"), ExpectedVerdict(within, c.means, 95));
        EXPECT_EQ(verdicts.at("Mean RMS voltage / always"), "Pass");
        EXPECT_EQ(verdicts.at("Frequency (logged interval) / 99.5 %"), "Pass");
        for (const char* row : { "Long-term flicker Plt / 95 %", "Voltage THD / 95 %",
                 "Negative-sequence unbalance / 95 %", "Harmonic 3 / 95 %" })
            EXPECT_EQ(verdicts.at(row), Dash) << row;
        const std::string headline = Headline(weeks[0]);
        const bool fails = ExpectedVerdict(within, c.means, 95) == "FAIL";
        EXPECT_EQ(
            headline.rfind(fails ? "Outside its limits: supply voltage." : "Not evaluated", 0), 0u)
            << headline;
    }
}
