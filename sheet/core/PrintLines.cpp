/*
 * Turns one record into its printed lines. PrintRecordLines builds a Line, whose print picks a
 * method by the kind's family; the method collects texts with their x in page.cells, and endLine
 * passes them to finishLine and moves y down one line. While page.fit holds a value, finishLine
 * draws nothing and only lowers that factor, so measuring and drawing run through the same code
 * and see the same cells. Positions come from the page's columns and checked groups, values from
 * the record, and chart flags and exponents from the log.
 */
#include "sheet/core/PrintLines.h"

#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/KindFacts.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/RecordValues.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/NumberWithUnit.h"
#include "sheet/core/RowWriters.h"
#include "texts/Catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace sheet {

namespace {

using Family = PrintFamily;
using Cells = PrintCells;
using Unit = PrintUnit;
using Chart = PrintChart;
using Empty = EmptyMarker;
using Special = PrintSpecial;

// The text cut at its end, with an ellipsis, to fit `room`.
std::string elided(const SheetCanvas& canvas, const std::string& text, int room)
{
    if (canvas.textWidth(text) <= room)
        return text;
    static const std::string kEllipsis = "\u2026";
    // Measured once: each text with the ellipsis would miss the canvas' quick ASCII measure.
    const int ellipsisWidth = canvas.textWidth(kEllipsis);
    std::string cut = text;
    while (!cut.empty()) {
        // Whole UTF-8 characters: continuation bytes go with the byte that leads them.
        std::size_t end = cut.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80)
            --end;
        cut.erase(end);
        if (canvas.textWidth(cut) + ellipsisWidth <= room)
            return cut + kEllipsis;
    }
    // Reached when not even the ellipsis alone fits; the loop tries that last, once every
    // character is cut.
    return {};
}

// Draws the line's texts, or while measuring takes in how much smaller the font would have to
// be for them to keep apart. A caption too long for its room is cut instead: the other texts
// are values, which must stay whole.
void finishLine(PrintPage& page)
{
    std::vector<LineCell>& cells = page.cells;
    // The methods may add cells out of order, and the loop below takes the next text in the list
    // as the right-hand limit. Cells at the same x keep the order in which they were added.
    std::stable_sort(
        cells.begin(), cells.end(), [](const LineCell& a, const LineCell& b) { return a.x < b.x; });
    SheetCanvas& canvas = page.canvas;
    const int gap = page.columns.width / 10;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const LineCell& cell = cells[i];
        if (cell.text.empty()) {
            // An empty text still goes to the canvas when drawing, but it neither lowers the fit
            // nor limits the text to its left.
            if (!page.fit)
                canvas.textOut(cell.x, page.y, cell.text);
            continue;
        }
        int end = PrintLineRight(page);
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            if (!cells[j].text.empty()) {
                // The gap is a tenth of a column: with width 200, a text at 850 followed by one at
                // 1050 has 1050 - 20 - 850 = 180 of room.
                end = cells[j].x - gap;
                break;
            }
        const int room = std::max(end - cell.x, 0);
        if (page.fit) {
            if (cell.caption)
                continue;
            // The factor only ever goes down, so after several lines it holds the tightest one. A
            // text 240 wide in a room of 180 brings it to 0.75; a zero width is skipped because it
            // would be a divisor.
            if (const int width = canvas.textWidth(cell.text); width > 0)
                page.fit = std::min(*page.fit, double(room) / width);
            continue;
        }
        canvas.textOut(cell.x, page.y, cell.caption ? elided(canvas, cell.text, room) : cell.text);
    }
    // The list belongs to the page and outlives the line, so it has to be empty before the next
    // one starts.
    cells.clear();
}

// Lays out the lines of one record. It keeps references to the page, the log and the record, so it
// must not outlive them; PrintRecordLines uses it as a temporary.
class Line {
public:
    Line(PrintPage& page, const Base& record)
        : page_(page), log_(page.log), settings_(page.log.settings()), record_(record),
          spec_(FactsOf(record.kindTag).sheetLayout.print), c_(page.columns.width),
          number_("0.###", settings_.formats.decimalSeparator)
    {
        // The printout's own captions and unit kind stand in for the layout's where it has them.
        const SheetLayout& layout = FactsOf(record.kindTag).sheetLayout;
        caption_ = spec_.caption ? spec_.caption : layout.caption;
        caption2_ = spec_.caption2 ? spec_.caption2 : layout.caption2;
        unitKind_ = spec_.unitKind >= 0 ? std::uint8_t(spec_.unitKind) : layout.unitKind;
    }

    void print();

private:
    char instrument() const { return InstrumentCode(settings_.instrument); }
    // Any number outside 0 to 4 counts as an unchecked group, so callers may pass a channel minus
    // its base without testing it.
    bool group(int g) const { return g >= 0 && g < 5 && page_.flags.groups[std::size_t(g)]; }
    int firstValue(bool hasDuration = false) const
    {
        return page_.columns.firstValue(page_.flags.duration, hasDuration);
    }
    // With columns of 200, a first value at 850 and three phase groups checked, this is 850 + 1800
    // = 2650.
    int totalPosition() const { return firstValue() + 3 * c_ * page_.flags.checkedPhaseGroups(); }
    // Where the columns of voltage k's group start; none while the page leaves that group out.
    std::optional<int> groupPosition(int k, bool hasDuration) const
    {
        if (!group(k))
            return std::nullopt;
        int x = firstValue(hasDuration);
        // Unchecked groups take no room: with groups 0 and 2 checked, group 2 starts three columns
        // after the first value.
        for (int g = 0; g < k; ++g)
            if (group(g))
                x += 3 * c_;
        return x;
    }
    void cell(int x, const std::string& text) { page_.cells.push_back({ x, text, false }); }
    void startLine(const std::string& caption)
    {
        cell(page_.columns.time, TimeCellText(record_.time, settings_));
        // The true flag marks the caption, which finishLine may cut and leaves out of the fit.
        page_.cells.push_back({ page_.columns.caption, caption, true });
    }
    void endLine()
    {
        finishLine(page_);
        page_.y += page_.lineHeight;
    }
    std::string caption(const char* name) const;
    std::string mainCaption() const;
    bool anyVoltsAmpsOrPowerChart() const;
    bool chartTest(int c) const;
    int totalMove() const;
    std::string unitText(int channel, int slot) const;
    std::string valueText(float value, int channel, int slot) const;
    void triple(int x, const RecordValues& v, int channel, int slot, bool min, bool avg, bool max);

    bool printChannel(int x, int c, int slot, int line);
    void channelLoop(int first, int last, int groupBase, int line);
    void channelLine();
    void twoLines();
    void singleSet();
    void event();
    void rapidChange();
    void transient();
    void noMeasurements();

    PrintPage& page_;
    const SheetPrintLog& log_;
    const SheetLog& settings_;
    const Base& record_;
    const PrintLayout& spec_;
    const char* caption_;
    const char* caption2_;
    std::uint8_t unitKind_;
    int c_;
    platform::FloatFormat number_;
};

std::string Line::caption(const char* name) const
{
    return spec_.controlCaption ? log_.controlCaption(name) : settings_.caption(name);
}

std::string Line::mainCaption() const
{
    std::string text = spec_.prefix + caption(caption_) + spec_.suffix;
    // In these two families the second caption belongs to a line of its own, so it is not joined
    // to the first.
    if (caption2_ && spec_.family != Family::TwoLine && spec_.family != Family::Event) {
        text += ' ';
        text += caption(caption2_);
    }
    return text;
}

bool Line::anyVoltsAmpsOrPowerChart() const
{
    for (int c = 0; c < 8; ++c)
        if (log_.chartShown(ChartPage::VoltsAmps, c) || log_.chartShown(ChartPage::Power, c))
            return true;
    return false;
}

bool Line::chartTest(int c) const
{
    switch (spec_.chart) {
    case Chart::None:
        return true;
    case Chart::PerChannel:
        return log_.chartShown(spec_.chartPage, c);
    case Chart::AnyVoltsAmpsOrPower:
        return anyVoltsAmpsOrPowerChart();
    case Chart::Frequency:
        for (int k = 0; k < 8; ++k) {
            // On this instrument the Power flag of channel 4 does not count; its VoltsAmps flag
            // still does.
            const bool clampCurrent = k == 4 && settings_.instrument == Instrument::ClampMeter582;
            if (log_.chartShown(ChartPage::VoltsAmps, k) ||
                (!clampCurrent && log_.chartShown(ChartPage::Power, k)))
                return true;
        }
        return false;
    }
    return false;
}

int Line::totalMove() const
{
    const int n = page_.flags.checkedPhaseGroups();
    const int wiring = settings_.wiring;
    if (spec_.total.ieee && wiring == 2) {
        // Indexed by the number of checked phase groups, which runs from 0 to 4; three groups move
        // the total by 6 columns rather than 9.
        static constexpr int columns[] = { 0, 1, 3, 6, 9 };
        return columns[n] * c_;
    }
    // Each wiring has its bit in countWirings; a set bit moves the total by three columns for
    // every checked phase group. The range test keeps the shift between 0 and 15.
    if (wiring >= 0 && wiring < 16 && (spec_.total.countWirings >> wiring & 1u))
        return 3 * n * c_;
    const std::string_view types(spec_.total.neutralTypes);
    // A star stands for every instrument; otherwise the instrument's code letter must occur in the
    // list.
    const bool typeMoves = types == "*" || types.find(instrument()) != std::string_view::npos;
    if ((wiring == 0 || wiring == 3) && group(3) && typeMoves)
        return 3 * c_;
    return 0;
}

std::string Line::unitText(int channel, int slot) const
{
    switch (spec_.unit) {
    case Unit::None:
        return {};
    case Unit::Class:
        return UnitTextOf(unitKind_, true, record_, channel, slot, settings_.instrument);
    case Unit::Channel:
        return UnitTextOf(unitKind_, false, record_, channel, slot, settings_.instrument);
    case Unit::Slot:
        // The slot is passed in the channel's place too, so the unit follows where the value is
        // stored and not which channel it is.
        return UnitTextOf(unitKind_, false, record_, slot, slot, settings_.instrument);
    case Unit::Currency:
        return " " + settings_.currency + settings_.caption("CadenaPerHour");
    }
    return {};
}

std::string Line::valueText(float value, int channel, int slot) const
{
    std::string text;
    std::string_view prefix;
    if (spec_.scaled) {
        const int chart = spec_.fixedChart3 ? 3 : channel + spec_.chartOffset;
        const int e = log_.exponent(spec_.scalePage, spec_.block, chart);
        // The exponent divides the value and also picks the prefix, so both must come from the
        // same e: 12500 with exponent 3 prints as 12.5 with the prefix for 3.
        text = number_(value / std::pow(10.0, e));
        prefix = UnitPrefix(e);
    } else {
        text = number_(value);
    }
    return platform::withUnit(std::move(text), prefix, unitText(channel, slot));
}

void Line::triple(int x, const RecordValues& v, int channel, int slot, bool min, bool avg, bool max)
{
    static const char* const factorMarker[3] = { "99", "0", "0" };
    static const char* const cosPhiMarker[3] = { "99.01", "0.01", "0.01" };
    static const char* const crestMarker[3] = { "327.67", "327.67", "327.67" };
    const bool markerInstrument = settings_.instrument == Instrument::AnalyserLogStore;
    const char* const(*marker)[3] = spec_.empty == Empty::Factor ? &factorMarker
        : spec_.empty == Empty::CosPhi                           ? &cosPhiMarker
        : spec_.empty == Empty::Crest                            ? &crestMarker
                                                                 : nullptr;
    // The dashes fill all three columns, whatever min, avg and max ask for. On other instruments
    // the same numbers are printed as values.
    if (marker && markerInstrument && ValuesRead(v.min, v.avg, v.max, "0.###", *marker)) {
        for (int s = 0; s < 3; ++s)
            cell(x + s * c_, "--");
        return;
    }
    if (min)
        cell(x, valueText(v.min, channel, slot));
    if (avg)
        cell(x + c_, valueText(v.avg, channel, slot));
    if (max)
        cell(x + 2 * c_, valueText(v.max, channel, slot));
}

// Checked groups keep their columns whether or not the record has a value for them, so every
// value stands under its own heads; the total moves by the kind's rule from where the printed
// phases would end.
void Line::channelLoop(int first, int last, int groupBase, int line)
{
    const unsigned char mask = record_.channelMask;
    const Instrument type = settings_.instrument;
    int x = firstValue();
    int printedEnd = x; // where x would stand with only the printed phases counted
    // A single value is printed one column right of x, so starting one column further on puts it
    // in the group's third column.
    if (spec_.cells == Cells::OneInMax)
        x += c_;
    for (int c = first; c <= last; ++c) {
        const int g = c - groupBase;
        // Where the kind has a total, channel 3 answers to group 4 instead of group 3.
        const bool isTotal = spec_.hasTotal() && c == 3;
        bool selected = group(isTotal ? 4 : g);
        // On the first line channel 1 is also printed when only group 3 is checked.
        if (spec_.special == Special::HalfCycle && line == 0 && c == 1 && !selected)
            selected = group(3);
        if (spec_.special == Special::HalfCycle && line == 1 && type == Instrument::Recorder6250) {
            // These jumps are added to the normal three columns of each checked group and are made
            // before the group is tested. Channel 7 is never printed on this line: with group 3
            // checked the loop ends here, and without it the channel is not selected.
            if (c == 5 && group(1))
                x += 6 * c_;
            if (c == 6 && group(2))
                x += 3 * c_;
            if (c == 7 && group(3))
                return;
        }
        if (!selected)
            continue;
        // The total ignores x, which also counts checked groups without a value. With columns of
        // 200, a start at 850, three checked phases and two of them printed, x is 2650 but
        // printedEnd is 2050, and the move is added to the latter.
        if (isTotal)
            x = printedEnd + totalMove();
        // The record keeps the channel under the instrument's input that stands for it.
        const int bit = InputOfChannel(type, c, mask);
        // A channel without an input gets slot -1: nothing is printed for it, yet x still moves
        // past its group.
        const int slot = bit >= 0 ? ChannelSlot(bit, mask) : -1;
        const bool shown = chartTest(c);
        bool printed = false;
        if (slot >= 0 && shown) {
            if (spec_.special == Special::Clamp666 && type == Instrument::ClampMeter582 &&
                c == first) {
                const auto v = CountedValuesAt(record_, { slot, c });
                // This return ends the whole loop, not just the channel. As it is tested on the
                // first channel only, the line then holds no values, just its time and caption.
                if (v && v->min == -666.0f && v->avg == -666.0f && v->max == -666.0f)
                    return;
            }
            printed = printChannel(x, c, slot, line);
        }
        x += 3 * c_;
        if (printed)
            printedEnd += 3 * c_;
        const bool skip = spec_.special == Special::SkipAfterPhase3 ||
            (spec_.special == Special::SkipAfterPhase3IfChecked && group(2));
        // Leaves one group's width blank after channel 2, and adds it to printedEnd as well so
        // that a following total moves along. An unchecked group never gets this far, as its pass
        // ended at the continue above.
        if (c == 2 && skip) {
            x += 3 * c_;
            printedEnd += 3 * c_;
        }
    }
}

bool Line::printChannel(int x, int c, int slot, int line)
{
    const Instrument type = settings_.instrument;
    // The one value of a channel, or its spectrum's line 1, in the Avg column.
    const auto oneValue = [&](ValuePlace at) {
        const auto v = ValuesAt(record_, at);
        if (!v)
            return false;
        cell(x + c_, number_(v->value));
        return true;
    };
    switch (spec_.cells) {
    case Cells::OneInAvg:
    case Cells::OneInMax:
        return oneValue({ slot, c });
    case Cells::SpectrumInAvg:
        return oneValue({ slot, c, 1 });
    case Cells::All:
    case Cells::AvgOnly:
    case Cells::ByInstrument:
        break;
    }
    const auto v = CountedValuesAt(record_, { slot, c });
    if (!v)
        return false;
    bool min = true, avg = true, max = true;
    if (spec_.cells == Cells::AvgOnly)
        min = max = false;
    if (spec_.cells == Cells::ByInstrument) {
        // Logger6280 and AnalyserLogStore print the average alone, ClampMeter582 the maximum
        // alone, and the other instruments all three.
        min = type != Instrument::Logger6280 && type != Instrument::AnalyserLogStore &&
            type != Instrument::ClampMeter582;
        avg = type != Instrument::ClampMeter582;
        max = type != Instrument::Logger6280 && type != Instrument::AnalyserLogStore;
    }
    if (spec_.special == Special::RecorderAvgLine1 && line == 0 && type == Instrument::Recorder6250)
        min = max = false;
    triple(x, *v, c, slot, min, avg, max);
    // Dashes count as printed too, so the total also moves past a channel that shows them.
    return true;
}

void Line::channelLine()
{
    startLine(mainCaption());
    if (spec_.atTotal) {
        // Inputs and outputs of power: channel 3 at the total position, whatever the boxes.
        const unsigned char mask = record_.channelMask;
        // A record without channel 3 has no slot to read; its line is still printed, with time and
        // caption only.
        const auto v = TestChannelBit(3, mask)
            ? CountedValuesAt(record_, { ChannelSlot(3, mask), 3 })
            : std::nullopt;
        if (v && log_.chartShown(ChartPage::Power, 3))
            triple(totalPosition(), *v, 3, ChannelSlot(3, mask), true, true, true);
    } else {
        channelLoop(spec_.first, spec_.last, spec_.groupBase, 0);
    }
    endLine();
}

void Line::twoLines()
{
    const std::uint8_t kind = record_.kindTag;
    // Whether each line appears depends on the log's figures for the kind and not on this record,
    // so every record of a kind takes the same number of lines.
    if (log_.voltageRecords(kind) != 0) {
        startLine(spec_.prefix + std::string(kind == MedidaCrestFactor::KindTag ? "V " : "") +
            caption(caption_));
        channelLoop(0, 3, 0, 0);
        endLine();
    }
    if (log_.currentRecords(kind) != 0) {
        startLine(std::string(kind == MedidaCrestFactor::KindTag ? "A " : "") + caption(caption2_));
        // The base of 4 maps channels 4 to 7 onto groups 0 to 3, the same ones channels 0 to 3 use
        // on the line above. The last argument tells channelLoop that this is the second line.
        channelLoop(4, 7, 4, 1);
        endLine();
    }
}

void Line::singleSet()
{
    startLine(mainCaption());
    // The system's one set, or the first slot's.
    const auto v = CountedValuesAt(record_, { 0, 3 });
    // A set placed at the total is printed whatever the boxes say; otherwise it stands in the
    // first group and needs that one checked.
    const bool placed = spec_.atTotal || group(0);
    if (v && placed && chartTest(0)) {
        const int x = spec_.atTotal ? totalPosition() : firstValue();
        triple(x, *v, 3, 0, true, true, true);
    }
    endLine();
}

void Line::event()
{
    const std::uint8_t kind = record_.kindTag;
    const auto cells = EventCellsOf(record_);
    // An event without a duration gives no line at all, and y stays where it was. The other ways
    // out below that come after startLine must go through endLine, or the cells would run into the
    // next line.
    if (!cells || !cells->duration)
        return;
    const double duration = *cells->duration;
    const int k = ChannelOfInput(settings_.instrument, cells->channel);
    // No page has a flag for a channel beyond 7: such a record is left out.
    if (k < 0 || k > 7 || !log_.eventChannel(k))
        return;
    // Channels above 3 take the second caption if there is one, and take it as it stands, without
    // the lookup the first one goes through.
    startLine(k <= 3 || !caption2_ ? caption(caption_) : std::string(caption2_));
    if (page_.flags.duration)
        cell(page_.columns.duration, PrintDurationText(duration, spec_.lastUnit));
    // A voltage's under the heads of its group; a current's past the channels the events take.
    int x = firstValue(true);
    if (k <= 3) {
        const std::optional<int> at = groupPosition(k, true);
        // With its group unchecked, a voltage event still prints time, caption and, if asked for,
        // duration.
        if (!at)
            return endLine();
        x = *at;
    } else {
        // The boxes play no part for currents. If the log has events on channels 0, 1, 2 and 5, an
        // event on channel 5 starts nine columns after the first value.
        for (int j = 0; j < k; ++j)
            if (log_.eventChannel(j))
                x += 3 * c_;
    }
    if (LayoutFactsOf(kind).events == EventAccess::Interruption) {
        // The recorder's first input stops both: it stops measuring altogether.
        const bool both = GapsStopEveryChannel(settings_.instrument) && cells->channel == 0;
        // Zeros in six columns cover two groups when every channel stopped, and in three columns
        // just the event's own group.
        const int cells = both ? 6 : 3;
        for (int s = 0; s < cells; ++s)
            cell(x + s * c_, "0");
    } else if (cells->value) {
        // A dip's value stands under Min, a swell's under Max.
        const std::string text = platform::withUnit(
            number_(*cells->value), UnitTextOf(kind, false, record_, k, 0, settings_.instrument));
        cell(spec_.cells == Cells::OneInMax ? x + 2 * c_ : x, text);
    }
    endLine();
}

void Line::rapidChange()
{
    startLine(mainCaption());
    const auto cells = EventCellsOf(record_);
    const int k = cells ? ChannelOfInput(settings_.instrument, cells->channel) : -1;
    // A change without a value, or on a channel outside 0 to 3, leaves a line with only time and
    // caption.
    if (cells && cells->value && k >= 0 && k <= 3)
        if (const std::optional<int> x = groupPosition(k, false))
            cell(*x,
                platform::withUnit(number_(*cells->value), UnitText(record_, settings_.instrument)));
    endLine();
}

void Line::transient()
{
    startLine(mainCaption());
    int x = firstValue();
    for (int g = 0; g < 5; ++g) {
        if (!group(g))
            continue;
        // The caption is repeated in the middle column of each checked group whose chart was
        // created; a group without one keeps its room empty.
        if (log_.chartCreated(g))
            cell(x + c_, caption(caption_));
        x += 3 * c_;
    }
    endLine();
}

void Line::noMeasurements()
{
    startLine(mainCaption());
    const auto cells = EventCellsOf(record_);
    // The unit here ends without a blank, so a duration under an hour gets none at its end.
    if (page_.flags.duration && cells && cells->duration)
        cell(page_.columns.duration, PrintDurationText(*cells->duration, "ms."));
    endLine();
}

void Line::print()
{
    switch (spec_.family) {
    case Family::None:
        return;
    case Family::Channels:
        return channelLine();
    case Family::TwoLine:
        return twoLines();
    case Family::Single:
        return singleSet();
    case Family::Event:
        return event();
    case Family::RapidChange:
        return rapidChange();
    case Family::Transient:
        return transient();
    case Family::NoMeasurements:
        return noMeasurements();
    case Family::WaveEvent:
        // The wave event holds no channel, duration or value of its own.
        startLine(caption(caption_));
        return endLine();
    }
}

} // namespace

int PrintLineRight(const PrintPage& page)
{
    // A page 3000 wide ends its lines at 2925; finishLine uses this limit for the last text on a
    // line.
    return int(0.975 * page.canvas.pageWidth());
}

bool HasPrintLine(std::uint8_t kind)
{
    return FactsOf(kind).sheetLayout.print.family != Family::None;
}

void PrintRecordLines(PrintPage& page, const Base& record)
{
    if (!HasPrintLine(record.kindTag))
        return;
    Line(page, record).print();
}

std::string PrintDurationText(double days, std::string_view lastUnit)
{
    const DurationParts s = SplitDuration(days);
    // Days are folded into the hours: 1.0625 days print as 25 hours, 30 minutes and 0 seconds.
    const std::int64_t hours = s.days * 24 + s.hours;
    using std::to_string;
    using texts::Catalogue;
    // From one hour on the milliseconds are dropped and a blank always ends the text, whatever
    // lastUnit says. Below that, 90 seconds give 1 minute, 30 seconds and 0 milliseconds.
    if (hours > 0)
        return texts::Fill(Catalogue("%1h. %2m. %3s."),
                   { to_string(hours), to_string(s.minutes), to_string(s.seconds) }) +
            ' ';
    // xgettext:no-c-format
    std::string text = texts::Fill(Catalogue("%1m. %2s. %3ms."),
        { to_string(s.minutes), to_string(s.seconds), to_string(s.ms) });
    // A blank after the unit stays.
    if (lastUnit.ends_with(' '))
        text += ' ';
    return text;
}

} // namespace sheet
