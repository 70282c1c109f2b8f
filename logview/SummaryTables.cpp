/*
 * Builds the text grids of a log's summary: instrument, software, measurement settings, recording
 * counts and event counts. BuildSummary takes the configuration, the record counters and the
 * caller's text lookups and fills the grids row by row, putting a not-available text in place of
 * many unusable values. The helpers before it decode firmware and program version numbers, partly
 * through code tables, and format intervals and times. A recorder with newer firmware has one more
 * interval row, so the offset k must be applied alike to labels, values and heights below it.
 */
#include "logview/SummaryTables.h"

#include "logview/PageTabs.h"
#include "model/TimeWindow.h"
#include "platform/core/FormatGeneral.h"
#include "platform/core/NumberWithUnit.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace summary {

namespace {

// Program versions by code: a run of codes from `first` to `last` whose texts count up from
// `start` between prefix and suffix, or a single code with its text as prefix.
struct VersionRun {
    int first;
    int last;
    const char* prefix;
    int start = -1; // -1: the prefix is the whole text
    const char* suffix = "";
};

// The runs do not overlap, so the first match is the only one. A code in a gap, such as 3122,
// matches none and gets no program version.
constexpr VersionRun kVersions[] = {
    { 2900, 2900, "2.9" },
    { 2910, 2910, "2.9.1b" },
    { 2920, 2920, "2.9.2" },
    { 2923, 2923, "2.9.2c" },
    { 3001, 3010, "3.0 beta ", 1 },
    { 3100, 3100, "3.1" },
    { 3101, 3121, "3.1 beta ", 1 },
    { 3123, 3125, "3.2 beta ", 1 },
    { 3204, 3206, "3.2 beta ", 4 },
    { 3207, 3211, "3.2 (RC", 1, ")" },
    { 3212, 3212, "3.2 (RC5+)" },
    { 3213, 3216, "3.2 (RC", 6, ")" },
    { 3217, 3217, "3.2" },
    { 3218, 3218, "3.3 alpha 1" },
    { 3219, 3219, "3.3 alpha 1.5" },
    { 3220, 3228, "3.3 alpha ", 2 },
    { 3229, 3229, "3.3 beta 1" },
    { 3230, 3230, "3.3 beta 2" },
    { 3231, 3234, "3.3 (RC", 1, ")" },
    { 3300, 3300, "3.3" },
    { 3301, 3304, "3.4 alpha ", 1 },
    { 3305, 3308, "3.4 beta ", 1 },
    { 3309, 3309, "3.4 (RC1)" },
    { 3310, 3310, "3.4 (RC2)" },
    { 3400, 3400, "3.4" },
    { 4001, 4005, "4.0 alpha ", 1 },
    { 4006, 4014, "4.0 beta ", 1 },
    { 4015, 4015, "4.0 pre RC1 " },
    { 4016, 4016, "4.0 RC1" },
    { 4017, 4017, "4.0 RC2" },
    { 4018, 4018, "4.0" },
    { 4019, 4019, "4.0.1" },
    { 4020, 4020, "4.0.2.rc1" },
    { 4021, 4021, "4.0.2.rc2" },
    { 4022, 4022, "4.0.2" },
    { 4031, 4031, "4.0.3.b1" },
    { 4032, 4032, "4.0.3.b2" },
    { 4033, 4033, "4.0.3.rc1" },
    { 4034, 4034, "4.0.3.rc2" },
    { 4101, 4104, "4.1.a", 1 },
    { 4105, 4105, "4.1.a5.d" },
    { 4106, 4106, "4.1.a6" },
    { 4107, 4107, "4.1.RC1" },
    { 4108, 4108, "4.1.RC2" },
    { 4109, 4109, "4.1" },
    { 4201, 4201, "4.2.a1" },
    { 4202, 4202, "4.2.a2" },
    { 4203, 4203, "4.2.a3" },
    { 4204, 4204, "4.2.b1" },
    { 4205, 4205, "4.2.rc1" },
    { 4206, 4206, "4.2" },
    { 4211, 4214, "4.2.1.a", 1 },
    { 4215, 4215, "4.3.a1" },
    { 4216, 4216, "4.2.1.a3.1" },
    { 4217, 4217, "4.3" },
    { 4218, 4218, "4.3.1.RC1" },
    { 4219, 4219, "4.3.1" },
    { 4301, 4301, "4.3.a1" },
    { 4321, 4321, "4.3.2.a1" },
    { 4401, 4401, "Classic 4.4.a1" },
    { 4402, 4402, "Classic 4.4.b1" },
    { 4403, 4403, "Classic 4.4.b2" },
    { 4404, 4404, "Classic 4.4.rc1.d" },
    { 4405, 4405, "Classic 4.4" },
    { 4500, 4500, "Classic 4.5" },
    { 4510, 4510, "Classic 4.5.1" },
    { 4600, 4600, "Classic 4.6" },
};

// Library texts that a known code sets besides the defaults of its range; null keeps them.
struct LibraryRun {
    int first;
    int last;
    const char* clampMeter;
    const char* analyser;
};

// Consulted only after a run in kVersions has matched, so a row here needs its codes listed there
// as well. A row may set one text or both: 2910 sets both, 2923 only the clamp meter's.
constexpr LibraryRun kLibraries[] = {
    { 2900, 2900, nullptr, "1.7.0.0" },
    { 3001, 3002, nullptr, "1.7.0.0" },
    { 2910, 2910, "07.22.2010", "1.7.0.0" },
    { 2923, 2923, "07.22.2010", nullptr },
    { 4203, 4206, nullptr, "1.0.0.32" },
    { 4211, 4219, nullptr, "1.0.0.34" },
    { 4301, 4301, nullptr, "1.0.0.34" },
    { 4321, 4321, nullptr, "1.0.0.34" },
    { 4401, 4401, nullptr, "1.0.0.34" },
    { 4402, 4403, nullptr, "1.0.0.37" },
    { 4404, 4404, nullptr, "1.1.0.5" },
    { 4405, 4405, nullptr, "1.1.0.12" },
    { 4500, 4500, nullptr, "1.1.0.12" },
    { 4510, 4510, nullptr, "1.1.0.12" },
    { 4600, 4600, nullptr, "1.1.0.12" },
};

// Line of the topology memo for each wiring code.
constexpr int kTopologyLine[] = { 0, 1, 3, 4, 2, 5, 6, 7, 8, 9 };

struct TransientText {
    int code;
    const char* text;
};
// Matched by exact code, with no rounding to the nearest entry. A code that is not listed leaves
// the value cell empty.
constexpr TransientText kTransientTexts[] = { { 100, "2 V" }, { 111, "3 V" }, { 121, "4 V" },
    { 132, "5 V" }, { 142, "6 V" }, { 153, "7 V" }, { 163, "8 V" }, { 174, "9 V" }, { 184, "10 V" },
    { 195, "11 V" }, { 206, "12 V" }, { 216, "13 V" }, { 227, "14 V" }, { 237, "15 V" },
    { 248, "16 V" }, { 258, "17 V" }, { 269, "18 V" }, { 279, "19 V" }, { 290, "20 V" } };
// Changes the label of the transient row. It has no entry in kTransientTexts, so the value beside
// that label stays empty.
constexpr int kTransientsDisabled = 300;

std::string Decimal(long long value)
{
    return std::to_string(value);
}

// A single-precision value widened to double, in the general form with 15 significant digits.
std::string General(float value, char decimalSeparator)
{
    return platform::formatGeneral(static_cast<double>(value), 15, 0, decimalSeparator);
}

// Looks at the first n characters only, whatever follows them. A text shorter than n, the empty
// one included, does not count as blank.
bool AllBlank(std::string_view text, std::size_t n)
{
    return text.size() >= n &&
        std::all_of(text.begin(), text.begin() + long(n), [](char c) { return c == ' '; });
}

} // namespace

// Reads the characters at 0, 2 and 3 and skips the one at 1, so "1.25" gives 125. Anything after
// the fourth character is ignored, and 0 stands for a text that cannot be read.
int RecorderFirmwareNumber(std::string_view firmware)
{
    if (firmware.size() < 4)
        return 0;
    const std::string digits { firmware[0], firmware[2], firmware[3] };
    int value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end pointer must be checked too, because from_chars accepts a leading number: "1.2b" is
    // cut to "12b" and would otherwise pass as 12.
    return result.ec == std::errc() && result.ptr == digits.data() + digits.size() ? value : 0;
}

// Returns the program, clamp meter library and analyser library texts, in the row order of the
// software grid. Four-digit codes go through the tables and longer ones are split by digit
// position; codes that are zero, negative or shorter give three not-available texts.
std::array<std::string, 3> SoftwareVersions(
    std::int64_t code, const std::string& na, const std::string& clampLibrary)
{
    std::array<std::string, 3> v { na, na, na };
    if (code <= 0)
        return v;
    const std::string text = Decimal(code);
    if (text.size() == 4) {
        if (code < 2900)
            return v;
        // Library defaults are set before the search, so a code of 2900 or more without a run
        // still shows them beside a not-available program version.
        v[1] = clampLibrary;
        v[2] = code < 4017 ? "1.8.0.0" : code <= 4200 ? "1.0.0.10" : "1.0.0.29";
        for (const VersionRun& run : kVersions) {
            if (code < run.first || code > run.last)
                continue;
            // For code 3005 the run 3001 to 3010 starts counting at 1, so 3005 - 3001 + 1 gives
            // "3.0 beta 5".
            v[0] = run.start < 0 ? std::string(run.prefix)
                                 : run.prefix + Decimal(code - run.first + run.start) + run.suffix;
            // This loop has no break: if rows were made to overlap, the later one would win for
            // each text it sets.
            for (const LibraryRun& lib : kLibraries) {
                if (code < lib.first || code > lib.last)
                    continue;
                if (lib.clampMeter)
                    v[1] = lib.clampMeter;
                if (lib.analyser)
                    v[2] = lib.analyser;
            }
            break;
        }
        return v;
    }
    // Older versions numbered as major digit, minor digit and a three-digit beta number; a
    // shorter code carries no such parts.
    if (text.size() < 5)
        return v;
    // Five digits or more make at least six characters with the dot, so the positions read below
    // exist. 30012 becomes "3.0012" and gives "3.0 beta 012"; 30005 has zeros in both tested
    // places and gives "3.05".
    const std::string dotted = text.substr(0, 1) + '.' + text.substr(1);
    v[0] = dotted[3] != '0' || dotted[4] != '0' ? dotted.substr(0, 3) + " beta " + dotted.substr(3)
                                                : dotted.substr(0, 3) + dotted.substr(5);
    return v;
}

// Shows only the part within a day, as whole days are dropped by the remainder. A span of
// 90,061,005 ms leaves 3,661,005 ms and fills the pattern with 1, 1, 1 and 5. The numbers are not
// padded with zeros.
std::string IntervalText(double interval, const std::string& pattern)
{
    constexpr long long msPerDay = 86'400'000;
    long long ms = DateTimeSpanMs(interval) % msPerDay;
    // The remainder keeps the sign of the span, so a negative one is moved into the day: -1000 ms
    // becomes 86,399,000 ms, or 23 h 59 min 59 s.
    if (ms < 0)
        ms += msPerDay;
    return texts::Fill(pattern,
        { Decimal(ms / 3'600'000), Decimal(ms / 60'000 % 60), Decimal(ms / 1000 % 60),
            Decimal(ms % 1000) });
}

// The caller supplies the date and time already formatted; only the milliseconds are worked out
// here, unpadded. A negative remainder is shifted up by a second, so -250 becomes 750.
std::string TimeWithMilliseconds(double time, const std::string& dateTime, const std::string& pattern)
{
    long long ms = DateTimeSpanMs(time) % 1000;
    if (ms < 0)
        ms += 1000;
    return texts::Fill(pattern, { dateTime, Decimal(ms) });
}

SummaryTables BuildSummary(const SummaryInputs& in)
{
    // The configuration and the counters are dereferenced without a test, so both pointers must be
    // set by the caller.
    const Configuration& c = *in.config;
    const RecordCountArray& n = *in.counts;
    const std::string na = in.text("CadenaNA");
    const Instrument type = c.instrumentType;
    const bool recorder = type == Instrument::Recorder6250;
    SummaryTables out;

    // Instrument information.
    const std::string model =
        type == Instrument::Unknown && c.model != "X" ? na : ShownModelName(c);
    const std::string& serial = c.serialNumber;
    const bool serialNa = AllBlank(serial, 10) || serial == "X" ||
        serial.find("fail") != std::string::npos || serial.find("--------") != std::string::npos;
    const std::string& firmware = c.firmware;
    // The empty text needs its own test because AllBlank is false for it.
    const bool firmwareNa = AllBlank(firmware, 11) || firmware == "X" || firmware.empty() ||
        firmware == "0" || firmware == "(null)";
    out.grids[InstInfo] = { { in.text("CadenaModelNumber"), model },
        { in.text("CadenaSerialNumber"), serialNa ? na : serial },
        { in.text("CadenaFWRevision"), firmwareNa ? na : firmware } };
    // Stays 0 for other instruments and for unusable firmware texts, which keeps k at 0 and the
    // grid in its shorter layout.
    const int firmwareNumber = recorder && !firmwareNa ? RecorderFirmwareNumber(firmware) : 0;

    // Software information.
    const auto versions = SoftwareVersions(c.LXVer, na, in.text("Cadena582DLLDate"));
    out.grids[SoftwareInfo] = { { in.text("CadenaLXVersion"), versions[0] },
        { in.text("Cadena582DLLVersion"), versions[1] },
        { in.text("CadenaQ56DLLVersion"), versions[2] } };

    // Measurement summary.
    const int k = recorder && firmwareNumber >= 125 ? 1 : 0;
    const auto title = [&](int lineIndex) { return in.line("CabecerasSummary", lineIndex); };
    Grid& meas = out.grids[MeasSummary];
    // Must come before the rows are indexed. A recorder has three threshold rows after the common
    // nine, the last at 11 + k, so 12 + k rows are just enough.
    meas.resize(recorder ? std::size_t(12 + k) : 9);
    for (int row = 0; row < 4; ++row)
        meas[std::size_t(row)][0] = title(row);
    if (k) {
        meas[4][0] = title(48);
        meas[5][0] = title(49);
    }
    // The two interval rows take the place of line 4; the lines after it move down by k.
    for (int line = 4 + k; line <= 8; ++line)
        meas[std::size_t(line + k)][0] = title(line);
    // Hours, minutes, seconds and milliseconds.
    const std::string intervalPattern = texts::Catalogue(N_("%1h %2m %3s %4msec"));
    if (recorder) {
        meas[std::size_t(9 + k)][0] = in.text("CadenaDipThreshold");
        meas[std::size_t(10 + k)][0] = in.text("CadenaSwellThreshold");
        const int code = c.transientThreshold[0];
        meas[std::size_t(11 + k)][0] = in.text(
            code == kTransientsDisabled ? "CadenaTransientsDisabled" : "CadenaTransientsSensit");
        meas[std::size_t(9 + k)][1] = platform::withUnit(Decimal(c.dipThreshold[0]), "V");
        meas[std::size_t(10 + k)][1] = platform::withUnit(Decimal(c.swellThreshold[0]), "V");
        for (const TransientText& t : kTransientTexts)
            if (t.code == code)
                meas[std::size_t(11 + k)][1] = t.text;
    }
    if (recorder)
        meas[0][1] = in.line("MemoTopologias", 3);
    else if (c.Topol >= 0 && c.Topol < int(std::size(kTopologyLine)))
        meas[0][1] = in.line("MemoTopologias", kTopologyLine[c.Topol]);

    // Works on a copy because the configuration is read-only here. When several tabs are present,
    // power wins over harmonics and harmonics over dips and swells; the result is also handed back
    // in derivedAppMode.
    int appMode = c.appMode;
    if (type == Instrument::Logger6280 && appMode == 0) {
        appMode = in.powerTab ? 2 : in.harmonicsTab ? 1 : in.dipsSwellsTab ? 3 : 0;
        out.derivedAppMode = appMode;
    }
    // Stands when the mode is still 0 or the instrument has no memo of modes.
    meas[1][1] = na;
    if (appMode != 0) {
        const char* memo = type == Instrument::ClampMeter582 ? "MemoAppMode582"
            : type == Instrument::AnalyserLogStore           ? "MemoAppModeVorn"
            : type == Instrument::Logger6280                 ? "MemoAppMode6280"
                                                             : nullptr;
        if (memo)
            meas[1][1] = in.line(memo, appMode);
    }

    const bool noTimes = in.noRecords || in.identityWithScreens;
    // A time of exactly 0 counts as not set and gives an empty cell, while noTimes gives the
    // not-available text.
    const auto timeText = [&](double t) {
        return t == 0 ? std::string()
                      : TimeWithMilliseconds(t, in.dateTime(t), texts::Catalogue(N_("%1 %2msec")));
    };
    meas[2][1] = noTimes ? na : timeText(in.firstTime);
    meas[3][1] = noTimes ? na : timeText(in.lastTime);
    // Without times the interval cells are left empty.
    if (!noTimes) {
        meas[4][1] = IntervalText(c.interval, intervalPattern);
        if (k)
            meas[5][1] = IntervalText(c.secondInterval, intervalPattern);
    }
    const bool clamp = type == Instrument::ClampMeter582;
    meas[std::size_t(5 + k)][1] =
        c.VNom == -1 || clamp ? na : platform::withUnit(General(c.VNom, in.decimalSeparator), "V");
    meas[std::size_t(6 + k)][1] =
        c.CNom == -1 || clamp || recorder || type == Instrument::AnalyserLogStore
        ? na
        : platform::withUnit(General(c.CNom, in.decimalSeparator), "A");
    // Zero counts as missing for the frequency, whereas voltage and current are tested only
    // against -1.
    meas[std::size_t(7 + k)][1] = c.FNom == 0 || c.FNom == -1 || clamp
        ? na
        : platform::withUnit(General(c.FNom, in.decimalSeparator), "Hz");
    meas[std::size_t(8 + k)][1] = " ";
    // The additional interval row adds 14 to both heights, so a recorder with k = 1 gets 223 and
    // 253.
    out.measGridHeight = recorder ? 209 + 14 * k : 136;
    out.measGroupHeight = recorder ? 239 + 14 * k : 171;

    // Recording summary.
    const auto firstOf =
        [&](std::initializer_list<std::pair<Counter, Counter>> pairs) -> long long {
        // The first pair with any records decides, and its current count is used only when its
        // voltage count is zero. The -1 tells the caller that every pair was empty.
        for (const auto& [v, a] : pairs)
            if (n[v] != 0 || n[a] != 0)
                return n[v] != 0 ? n[v] : n[a];
        return -1;
    };
    // Order matters: half-cycle counts are reached only when the three pairs before them are
    // empty.
    long long rms = firstOf({ { CountMedidaV, CountMedidaA }, { CountRMSVoltPhN, CountRMSCurrent },
        { CountRMSVoltPhPh, CountRMSCurrent }, { CountMedidaHalfCycleV, CountMedidaHalfCycleA } });
    // Replaces the -1 marker so that it never reaches the grid.
    if (rms < 0)
        rms = c.appMode == 17 ? n[CountVin] : 0;
    // The second counter is a fallback and is not added to the first; the power row below does add
    // its two counters, widened beforehand so that the sum cannot overflow 32 bits.
    const auto either = [&](Counter a, Counter b) { return n[a] != 0 ? n[a] : n[b]; };
    const long long recValues[] = { rms, either(CountMedidaDCV, CountMedidaDCA),
        either(CountFrecuencia, CountFrecuencia10s), n[CountUnbalanceVn],
        either(CountVHarm, CountAHarm), n[CountWHarm],
        static_cast<long long>(n[CountPActiva]) + n[CountWin], either(CountEActiva, CountEForward),
        n[CountPst], n[CountMains1V3s] };
    // Runs parallel to recValues, so both need the same length and order. The title lines are not
    // consecutive: 30 and 32 are skipped.
    constexpr int recLines[] = { 23, 24, 25, 26, 27, 28, 29, 31, 33, 34 };
    for (std::size_t i = 0; i < std::size(recLines); ++i)
        out.grids[RecSummary].push_back({ title(recLines[i]), Decimal(recValues[i]) });

    // Events summary.
    const auto marked = [&n](EventMark mark) { return CountOfMark(n, mark); };
    const long long eventValues[] = { marked(EventMark::Dip), marked(EventMark::Swell),
        n[CountTransitorio], marked(EventMark::Interruption), in.profiles,
        marked(EventMark::RapidChange), in.screens, in.waveformRecords / 300,
        marked(EventMark::NoMeasurement), in.inrushRecords };
    for (int i = 0; i < 10; ++i)
        out.grids[EventsSummary].push_back({ title(35 + i), Decimal(eventValues[i]) });
    return out;
}

} // namespace summary
