/*
 * Turns an evaluated log into the text of one RTF document. WriteReport puts down the title, the
 * log's identity and the notes, then for each week a heading, a paragraph with the verdict, the
 * limit table and the event tables; a run of empty weeks shrinks to one entry. The figures come
 * ready in the Evaluation, so the code here chooses wording, colour and layout, and pairs Limits()
 * with a week's results by a shared index. The formatting helpers read the reader's formats from a
 * thread-local pointer that WriteReport sets first and clears on its way out.
 */
#include "print/core/En50160Report.h"

#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/NumberWithUnit.h"
#include "platform/core/RegionalFormats.h"
#include "print/core/RtfWriter.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <cmath>
#include <span>

namespace en50160 {
namespace {

using Cell = RtfWriter::Cell;
using Colour = RtfWriter::Colour;

// Twips: the columns fill an A4 page between 2 cm margins; the verdict's holds "incomplete"
// and its count on two lines.
const std::vector<int> LimitColumns { 1750, 1650, 1050, 1300, 1300, 1300, 1300 };
// Twips as well: a count table has one label column of this width, then columns of CountWidth.
constexpr int LabelWidth = 2500;
constexpr int CountWidth = 1400;

// Kept in English as the key for the catalogue; T translates it at each use.
const char* const NotRecorded = N_("not recorded");

// The reader's regional formats while WriteReport runs (the report is written on one thread).
thread_local const platform::RegionalFormats* Formats = nullptr;

// The reader's language: the program's catalogue, English where it has no entry.
std::string T(const char* english)
{
    return texts::Catalogue(english);
}

using texts::Fill;

// While no report is being written Formats is null and the decimal separator is a point.
std::string Number(double value, std::string_view pattern)
{
    return platform::formatFloat(value, pattern, Formats ? Formats->decimalSeparator : '.');
}

std::string DateTime(double value)
{
    // Used only while Formats is null, outside a WriteReport call.
    const platform::DateTimeTexts defaults;
    return platform::formatDateTime(value, "ddddd hh:nn", Formats ? Formats->dateTime : defaults);
}

// Shares are cut, not rounded: 99.46 % must not read as the 99.5 % it misses.
std::string ShareText(double share)
{
    // 99.46 gives 994.6, is cut to 994 and shown as 99.4. The 1e-9 keeps a share that floating
    // point holds a hair too low, say 994.9999999999 for 995, from losing a whole tenth.
    return platform::withUnit(Number(std::floor(share * 10.0 + 1e-9) / 10.0, "0.0"), "%");
}

std::string Percent(double value)
{
    return platform::withUnit(Number(value, "0.##"), "%");
}

// The wording depends on the log as well as on the measure: a frequency taken from the logged
// interval must not be presented as a 10-s mean.
std::string MeasureText(const Limit& l, const Evaluation& e)
{
    switch (l.measure) {
    case Measure::Voltage:
        return T(e.phaseToPhase ? N_("Mean RMS voltage (phase to phase)") : N_("Mean RMS voltage"));
    case Measure::Frequency:
        return e.frequency == FrequencySource::LogInterval ? T(N_("Frequency (logged interval)"))
                                                           : T(N_("10-s mean frequency"));
    case Measure::Flicker:
        return T(N_("Long-term flicker Plt"));
    case Measure::Unbalance:
        return T(N_("Negative-sequence unbalance"));
    case Measure::Thd:
        return T(N_("Voltage THD"));
    case Measure::Harmonic:
        return Fill(T(N_("Harmonic %1")), { std::to_string(l.order) });
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new measure lacks its text.
    return {};
}

// Voltage and frequency limits are deviations, so they are written relative to Un or fn: -10 and
// 10 become "Un ±10 %", -15 and 10 become "Un +10 % / −15 %". The lower bound is negated there
// because the text already holds the minus sign.
std::string LimitText(const Limit& l)
{
    const char* const base = l.measure == Measure::Voltage ? "Un"
        : l.measure == Measure::Frequency                  ? "fn"
                                                           : "";
    if (*base) {
        if (l.lower == -l.upper)
            return std::string(base) + " \xC2\xB1" + Percent(l.upper);
        return std::string(base) + " +" + Percent(l.upper) + " / \xE2\x88\x92" + Percent(-l.lower);
    }
    // The remaining measures have no lower bound in the table, so the upper one says it all. Plt
    // is a plain number and takes no unit.
    const std::string bound = "\xE2\x89\xA4 " + Number(l.upper, "0.##");
    return l.measure == Measure::Flicker ? bound : platform::withUnit(bound, "%");
}

// These measures have one value for the whole supply: LimitTable takes it from phases[0] and lets
// it span the three phase columns.
bool SystemWide(Measure m)
{
    return m == Measure::Frequency || m == Measure::Unbalance;
}

const char* const Incomplete = N_("incomplete");

std::string IntervalCount(const Coverage& c, const char* pattern)
{
    return Fill(T(pattern), { std::to_string(c.recorded), std::to_string(c.inWeek) });
}

// The tests run from no data to full data: a measure without intervals in the week gets a dash, a
// partly covered one gets its count, such as "9 of 10", and only one that covers the week is asked
// for its verdict.
Cell VerdictCell(const Week& week, std::size_t limit)
{
    const Coverage& coverage = week.CoverageOf(Limits()[limit].measure);
    if (coverage.inWeek == 0)
        return { "\xE2\x80\x94", false, Colour::Muted };
    if (!coverage.Whole())
        return { T(Incomplete) + "\n" + IntervalCount(coverage, N_("%1 of %2")), false,
            Colour::Muted };
    const std::optional<bool> verdict = week.Verdict(limit);
    if (!verdict)
        return { "\xE2\x80\x94", false, Colour::Muted };
    return *verdict ? Cell { T(N_("Pass")), true, Colour::Pass }
                    : Cell { T(N_("FAIL")), true, Colour::Fail };
}

// The shares of a characteristic whose means leave intervals empty are figures only: no pass
// or fail is read into them.
Cell ShareCell(const Tally& t, const Limit& l, bool judged)
{
    // Tested first, so that a phase without intervals reads as not recorded and not as a share of
    // nothing.
    if (t.intervals == 0)
        return { T(NotRecorded), false, Colour::Muted };
    if (!judged)
        return { ShareText(t.Share()), false, Colour::Muted };
    const bool pass = t.Passes(l.requiredShare);
    // The blank before the word belongs to the catalogue text, because the share is put directly
    // in front of it.
    return { ShareText(t.Share()) + T(pass ? N_(" pass") : N_(" fail")), !pass,
        pass ? Colour::Pass : Colour::Fail };
}

// Writes one row per entry of Limits(), in that order. week.limits and Verdict go by the same
// index, so the results must stay in step with the table. Each row has to fill the seven columns
// of LimitColumns: three of text, three for the phases and the verdict.
void LimitTable(RtfWriter& rtf, const ReportHeader& header, const Week& week, const Evaluation& e)
{
    rtf.BeginTable(LimitColumns);
    rtf.Row({ { T(N_("Measure")) }, { T(N_("Limit")) }, { T(N_("Required")) }, { header.phases[0] },
                { header.phases[1] }, { header.phases[2] }, { T(N_("Verdict")) } },
        true);
    const auto limits = Limits();
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const Limit& l = limits[i];
        const LimitResult& r = week.limits[i];
        // Coverage belongs to the measure, not to the single limit, so the two voltage rows are
        // either both judged or both shown as mere figures.
        const bool judged = week.CoverageOf(l.measure).Whole();
        std::vector<Cell> row { { MeasureText(l, e) }, { LimitText(l) },
            { l.requiredShare >= 100 ? T(N_("always")) : platform::withUnit(Number(l.requiredShare, "0.#"), "%") } };
        if (!r.Recorded()) {
            // The 3 is the span: one cell takes the place of the three phase cells, which keeps
            // the verdict in its own column.
            row.push_back({ T(NotRecorded), false, Colour::Muted, 3 });
        } else if (SystemWide(l.measure)) {
            Cell all = ShareCell(r.phases[0], l, judged);
            all.span = 3;
            row.push_back(all);
        } else {
            for (const Tally& t : r.phases)
                row.push_back(ShareCell(t, l, judged));
        }
        row.push_back(VerdictCell(week, i));
        rtf.Row(row);
    }
    rtf.EndTable();
}

// 0.2 reads as 200 ms, while 1 is already written as 1 s.
std::string Seconds(double s)
{
    return s < 1 ? platform::withUnit(Number(s * 1000, "0"), "ms")
                 : platform::withUnit(Number(s, "0.#"), "s");
}

// "10 – 200 ms", "500 ms – 1 s", "1 – 5 s": the unit once where both ends share it.
std::string Range(double from, double to)
{
    const std::string dash = " \xE2\x80\x93 ";
    // The order of the tests matters. An upper end below 1 s puts both ends in milliseconds; after
    // that, a lower end of at least 1 s puts both in seconds; what remains straddles 1 s and needs
    // both units.
    if (to < 1)
        return Number(from * 1000, "0") + dash + Seconds(to);
    if (from >= 1)
        return Number(from, "0.#") + dash + Seconds(to);
    return Seconds(from) + dash + Seconds(to);
}

// Column heads from the duration ceilings: the first starts at 10 ms, the last holds what
// outlasts the last ceiling.
template<std::size_t N>
std::vector<Cell> DurationHeads(std::string_view first, const std::array<double, N>& ceilings)
{
    std::vector<Cell> heads { { std::string(first) } };
    double from = 0.01;
    for (double ceiling : ceilings) {
        heads.push_back({ Range(from, ceiling) });
        from = ceiling;
    }
    // After the last ceiling of 60 s this reads "> 1 min"; a last ceiling below a minute would be
    // written by Seconds.
    heads.push_back({ "> " + (from >= 60 ? Number(from / 60, "0.#") + " min" : Seconds(from)) });
    return heads;
}

// R and C follow from the counts array. The caller must supply C + 1 heads, the first one for the
// label column, and a label for each of the R rows.
template<std::size_t R, std::size_t C>
void CountTable(RtfWriter& rtf, std::vector<Cell> heads, const std::vector<std::string>& rowLabels,
    const std::array<std::array<std::uint32_t, C>, R>& counts)
{
    std::vector<int> widths { LabelWidth };
    // The label column keeps its width; resize appends C columns of CountWidth behind it.
    widths.resize(C + 1, CountWidth);
    rtf.BeginTable(widths);
    rtf.Row(heads, true);
    for (std::size_t r = 0; r < R; ++r) {
        std::vector<Cell> row { { rowLabels[r], true } };
        for (std::uint32_t n : counts[r])
            row.push_back({ std::to_string(n), false, n ? Colour::Text : Colour::Muted });
        rtf.Row(row);
    }
    rtf.EndTable();
}

// Labels run from the top down, as RowByFloors numbers the rows, and each floor becomes the upper
// end of the next band. From 90 and the floors 80, 70, 40 and 5 come "90 > u ≥ 80 %", "80 > u ≥ 70
// %" and so on, then "u < 5 %" for whatever reaches no floor.
std::vector<std::string> BandLabels(double top, std::span<const double> floors, bool strictFloor)
{
    std::vector<std::string> labels;
    double upper = top;
    for (double floor : floors) {
        labels.push_back(Number(upper, "0") + " > u " + (strictFloor ? "> " : "\xE2\x89\xA5 ") +
            Number(floor, "0") + " %");
        upper = floor;
    }
    labels.push_back("u < " + Number(upper, "0") + " %");
    return labels;
}

void EventTables(RtfWriter& rtf, const EventCounts& events, bool recorded)
{
    if (!recorded) {
        // Tables of zeros would read as a supply without a single dip.
        rtf.Heading(T(N_("Voltage dips, swells and interruptions")), 2);
        rtf.Paragraph(T(N_("Events were not recorded: the instrument of this log does not "
                           "record dips, swells or interruptions.")),
            true, Colour::Muted);
        return;
    }
    rtf.Heading(T(N_("Voltage dips by residual voltage and duration")), 2);
    CountTable(rtf, DurationHeads(T(N_("Residual voltage u")), DipDurationCeilings),
        BandLabels(90, DipResidualFloors, false), events.dips);

    rtf.Heading(T(N_("Voltage swells by voltage and duration")), 2);
    // The labels keep the order of SwellRow: first the levels that reach the floor, 120 itself
    // included, then the rest.
    std::vector<std::string> swellRows;
    swellRows.push_back("u \xE2\x89\xA5 " + Number(SwellLevelFloors[0], "0") + " %");
    swellRows.push_back(Number(SwellLevelFloors[0], "0") + " > u > 110 %");
    CountTable(rtf, DurationHeads(T(N_("Swell voltage u")), SwellDurationCeilings), swellRows,
        events.swells);

    rtf.Heading(T(N_("Supply interruptions")), 2);
    rtf.BeginTable({ 4000, CountWidth });
    // 180 s gives "3 min", so both labels follow the constant when it changes.
    const std::string limit = Number(ShortInterruptionCeiling / 60, "0") + " min";
    rtf.Row({ { Fill(T(N_("Short (\xE2\x89\xA4 %1)")), { limit }), true },
        { std::to_string(events.shortInterruptions) } });
    rtf.Row({ { Fill(T(N_("Long (> %1)")), { limit }), true },
        { std::to_string(events.longInterruptions) } });
    rtf.EndTable();
    // Such events have no row to be counted in; without this sentence the tables would seem to
    // hold all of them.
    if (events.unclassified > 0)
        rtf.Paragraph(Fill(T(N_("%1 dips or swells were recorded without their voltage and are "
                                "not in the tables.")),
            { std::to_string(events.unclassified) }));
}

// The names are lower case because they stand inside Headline's sentences, and still in English:
// the caller passes them through T.
const char* CharacteristicName(Measure m)
{
    switch (m) {
    case Measure::Voltage:
        return N_("supply voltage");
    case Measure::Frequency:
        return N_("frequency");
    case Measure::Flicker:
        return N_("flicker");
    case Measure::Unbalance:
        return N_("unbalance");
    case Measure::Thd:
        return N_("THD");
    case Measure::Harmonic:
        return N_("harmonics");
    }
    return "";
}

// Two names give "a and b", three give "a, b and c"; a single name stands alone and an empty list
// gives an empty text.
std::string List(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0                         ? std::string()
                        : i + 1 == names.size() ? T(N_(" and "))
                                                : std::string(", ")) +
            names[i];
    return text;
}

// The week's verdict: given only on the characteristics whose means cover the week. What
// failed comes first, then what was left unjudged or is not recorded, and only then what
// passed, so that no reader who stops early takes the week for a pass.
void Headline(RtfWriter& rtf, const Week& week)
{
    std::vector<std::string> failing, passing, unjudged, missing;
    // Each characteristic lands in exactly one of the four lists, which is what lets the tests
    // further down tell the cases apart by which lists are empty.
    for (Measure m : Characteristics) {
        const Coverage& coverage = week.CoverageOf(m);
        const std::string name = T(CharacteristicName(m));
        if (coverage.inWeek == 0) {
            missing.push_back(name);
        } else if (!coverage.Whole()) {
            unjudged.push_back(
                name + " (" + IntervalCount(coverage, N_("%1 of %2 intervals recorded")) + ")");
        } else {
            bool failed = false;
            // One failed limit fails the whole characteristic, so the search stops there.
            // Comparing the optional with false holds only for a verdict that is present and
            // negative; an empty one does not count as a failure.
            for (std::size_t i = 0; i < week.limits.size() && !failed; ++i)
                failed = Limits()[i].measure == m && week.Verdict(i) == false;
            (failed ? failing : passing).push_back(name);
        }
    }
    const std::string notEvaluated = missing.empty()
        ? std::string()
        : Fill(T(N_(" Not evaluated, as the log does not record it: %1.")), { List(missing) });
    const std::string notJudged = unjudged.empty()
        ? std::string()
        : Fill(T(N_(" Not judged, as means are missing from the week: %1.")), { List(unjudged) });
    if (missing.size() == Characteristics.size()) {
        rtf.Paragraph(
            T(N_("No characteristic was recorded: no verdict is given.")), true, Colour::Muted);
    } else if (failing.empty() && passing.empty()) {
        // Here at least one characteristic was recorded, but none of them covers the week.
        rtf.Paragraph(
            Fill(T(N_("Incomplete week (%1 of %2 intervals recorded): no verdict is "
                      "given; its figures are shown for information only.")),
                { std::to_string(week.intervalsRecorded), std::to_string(week.intervalsInWeek) }) +
                notEvaluated,
            true, Colour::Muted);
    } else if (failing.empty() && unjudged.empty() && missing.empty()) {
        rtf.Paragraph(T(N_("Every characteristic is within its limits.")), true, Colour::Pass);
    } else {
        std::string text = failing.empty()
            ? std::string()
            : Fill(T(N_("Outside its limits: %1.")), { List(failing) });
        text += notJudged + notEvaluated;
        if (!passing.empty())
            text += Fill(T(N_(" Within their limits: %1.")), { List(passing) });
        // The clauses after the first carry the space that parts them from it.
        if (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
        // This branch is reached only when something failed, was left unjudged or is missing, so
        // without a failure the colour stays neutral and never becomes that of a pass.
        rtf.Paragraph(text, true, failing.empty() ? Colour::Text : Colour::Fail);
    }
}

void HeaderTable(RtfWriter& rtf, const ReportHeader& h, const Evaluation& e)
{
    // A nominal value of zero or less is shown as not recorded instead of as a number.
    const auto nominal = [](double value, const std::string& unit) {
        return value > 0 ? platform::withUnit(Number(value, "0.##"), unit) : T(NotRecorded);
    };
    rtf.BeginTable({ 2500, 7100 });
    const std::pair<const char*, std::string> rows[] = {
        { N_("Site"), h.site },
        { N_("Client"), h.client },
        { N_("Instrument"), h.instrument },
        { N_("Serial number"), h.serial },
        { N_("Period"), DateTime(h.from) + " \xE2\x80\x93 " + DateTime(h.to) },
        { N_("Nominal voltage"),
            nominal(e.nominalVoltage, e.phaseToPhase ? T(N_(" V phase to phase")) : " V") },
        { N_("Nominal frequency"), nominal(e.nominalFrequency, " Hz") },
        { N_("Nominal current"), nominal(h.nominalCurrent, " A") },
    };
    for (const auto& [label, value] : rows)
        rtf.Row({ { T(label), true }, { value } });
    rtf.EndTable();
}

// Weeks `from` to `to` (excluded, counted from 0) hold no record; week `to` starts at `toStart`.
// A run of them is one entry: a log with a stamp years off must not list a page per week.
void WeeksWithoutRecords(RtfWriter& rtf, long from, long to, double toStart)
{
    // With `from` 1 and `to` 3 the heading says "Weeks 2 to 3" and the start lies two weeks before
    // `toStart`. Printed numbers count from 1, so the last empty week is printed as `to` itself.
    const std::string start = DateTime(toStart - WeekDays * double(to - from));
    const std::string end = DateTime(toStart);
    rtf.Heading(to - from == 1
            ? Fill(T(N_("Week %1: %2 \xE2\x80\x93 %3")), { std::to_string(to), start, end })
            : Fill(T(N_("Weeks %1 to %2: %3 \xE2\x80\x93 %4")),
                  { std::to_string(from + 1), std::to_string(to), start, end }),
        1);
    rtf.Paragraph(T(N_("No records: no verdict.")), true, Colour::Muted);
}

} // namespace

ReportHeader HeaderOf(const qz::vector& records, const Configuration& config)
{
    ReportHeader h;
    h.site = config.location;
    h.client = config.client;
    // Named as the Summary names it: a download's model text may be empty or a bare number.
    h.instrument = ShownModelName(config);
    if (h.instrument.empty())
        h.instrument = config.model;
    h.serial = config.serialNumber;
    // With an empty list both times stay 0, and the list is not asked for a first or last record
    // it does not have.
    if (!records.IsEmpty()) {
        h.from = records.FirstTime();
        h.to = records.LastTime();
    }
    h.nominalCurrent = config.CNom;
    h.harmonicScale = config.Armon;
    for (int phase = 0; phase < 3; ++phase)
        h.phases[std::size_t(phase)] =
            ChannelNameText(ChannelNameOf(config, phase, ChannelQuantity::Measured), config.NomFa);
    return h;
}

std::string WriteReport(
    const ReportHeader& header, const Evaluation& e, const platform::RegionalFormats& formats)
{
    // Must come before the first helper runs. Only the address is kept, so the formats have to
    // live until the call returns.
    Formats = &formats;
    // The destructor clears the pointer on every way out, an exception included, so no later call
    // on this thread finds a dangling one.
    struct Reset {
        ~Reset() { Formats = nullptr; }
    } reset;
    RtfWriter rtf;
    rtf.Heading(T(N_("EN50160 Report")), 1);
    HeaderTable(rtf, header, e);
    rtf.Paragraph(T(N_("Each logged mean counts as one interval; a week is a period of 7 days "
                       "from the first record. A share is the part of a week's intervals within "
                       "the limit. A characteristic gets a verdict in a week only when its own "
                       "means fill each of its own intervals in the week's 7 days, counted from "
                       "its first mean at the rate the log holds it: the 10-s frequency in "
                       "intervals of 10 s, long-term flicker mostly in intervals of 2 hours.")),
        false, Colour::Muted);
    // Scale 0 and any value other than 1 and 2 get the last text.
    const char* scale = header.harmonicScale == 1
        ? N_("Harmonics as a percentage of the RMS voltage, as logged.")
        : header.harmonicScale == 2
        ? N_("Harmonics as a percentage of the fundamental, from the logged volts.")
        : N_("Harmonics as a percentage of the fundamental, as logged.");
    rtf.Paragraph(T(scale), false, Colour::Muted);
    if (e.weeks.empty())
        rtf.Paragraph(T(N_("The log holds no records to evaluate.")), true);
    long next = 0; // the number of the week after the last one written, from 0
    for (const Week& week : e.weeks) {
        // An index beyond `next` means that weeks without records lie between; they are dated
        // backwards from this week's start.
        if (week.index > next)
            WeeksWithoutRecords(rtf, next, week.index, week.start);
        next = week.index + 1;
        // The break comes after the entry for empty weeks, so that entry stays with the week
        // before it. Week 0 follows the notes without a break.
        if (week.index > 0)
            rtf.PageBreak();
        rtf.Heading(
            Fill(T(N_("Week %1: %2 \xE2\x80\x93 %3")),
                { std::to_string(week.index + 1), DateTime(week.start), DateTime(week.end) }),
            1);
        Headline(rtf, week);
        LimitTable(rtf, header, week, e);
        EventTables(rtf, week.events, e.eventsRecorded);
    }
    return rtf.Finish();
}

} // namespace en50160
