/*
 * Turns one record into the text cells of its grid row or rows, following the layout held in the
 * facts of its kind. WriteKindRow builds a Writer for that one record, and run() picks the method
 * for the layout's shape; these methods choose channels, slots and captions, while channelLoop,
 * writeTriple and valueText fill the cells. What they share is the caller's RowCursor: a row is
 * filled at the counter and kept by advancing it, so a method that returns without advancing
 * leaves its place to whatever is written next. The free functions at the end word times and
 * durations and compare values by their printed text.
 */
#include "sheet/core/RowWriters.h"

#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/KindFacts.h"
#include "model/Medida.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/RecordValues.h"
#include "model/StatusMarks.h"
#include "model/UtilFormat.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/NumberWithUnit.h"
#include "texts/Catalogue.h"
#include "texts/Units.h"

#include <array>
#include <cmath>
#include <optional>

namespace sheet {

// The blank belongs to the prefix, so 1500 at exponent 3 becomes "1.5" followed by " k" and then
// the unit. Exponents without a case get the blank alone.
std::string_view UnitPrefix(int exponent)
{
    switch (exponent) {
    case 3:
        return " k";
    case 6:
        return " M";
    case 9:
        return " G";
    default:
        return " ";
    }
}

namespace {

using Shape = GridShape;
using Channels = GridChannels;
using Cells = GridCells;
using Suffix = CurrencySuffix;
using Guard = PowerGuard;
using Variant = GridVariant;

// The unit text of `unitKind`'s routine, marked with the status words of `record`.
std::string unitOf(
    std::uint8_t unitKind, const Base& record, int position, bool classText, Instrument instrument)
{
    return UnitTextOf(unitKind, classText, record, position, position, instrument);
}

// Lives for a single record: it keeps references to the log, the record and the cursor, so it must
// not outlast the call that made it.
class Writer {
public:
    // The pattern is compared by content, not by address. Any pattern other than "0.##" makes
    // number() print up to three decimals.
    Writer(const SheetLog& log, const Base& record, std::uint8_t kind, RowCursor& cursor,
        ShownRows shown)
        : log_(log), record_(record), kind_(kind), shown_(shown),
          layout_(FactsOf(kind).sheetLayout), spec_(layout_.grid), cursor_(cursor),
          format3_("0.###", log.formats.decimalSeparator),
          format2_("0.##", log.formats.decimalSeparator),
          twoDecimals_(std::string_view(spec_.pattern) == "0.##")
    {
    }

    void run();

private:
    // The row is looked up afresh at each call, so after the counter advances the same call yields
    // the next row. Nothing here checks the index: the caller's rows need room at the counter, and
    // one more for the shapes that write two rows.
    SheetRow& row(int offset = 0) { return cursor_.rows[std::size_t(cursor_.counter + offset)]; }
    std::string caption(const char* key) const;
    std::string number(double value) const
    {
        return twoDecimals_ ? format2_(value) : format3_(value);
    }
    std::string valueText(float value, int channel, int slot) const;
    std::string unitText(int channel, int slot) const;
    bool guardHolds() const;
    // The clamp meter keeps its current at slot 1 in Medida records that hold it.
    bool clampCurrentAtSlot1() const
    {
        // The kind test has to come first, since it is what makes the cast to Medida valid. More
        // than one channel means that slot 1 exists.
        return kind_ == Medida::KindTag && log_.instrument == Instrument::ClampMeter582 &&
            static_cast<const Medida&>(record_).channelCount > 1;
    }

    // The channel an event's input stands for, and the group of its columns: a current's
    // beside its phase's voltage. None for a number that names no channel.
    std::optional<int> eventChannel(const std::optional<EventCells>& event) const
    {
        if (!event)
            return std::nullopt;
        // The range check matters because callers take the result modulo 4 as a column group:
        // channel 5 goes to group 1, beside voltage channel 1.
        const int channel = ChannelOfInput(log_.instrument, event->channel);
        return channel >= 0 && channel < 8 ? std::optional<int>(channel) : std::nullopt;
    }

    void writeTriple(
        SheetRow& target, int group, int channel, int slot, bool min, bool avg, bool max);
    void channelLoop(SheetRow& target, int from, int to, int groupBase, const char* captionAtFirst,
        bool& captionWritten);
    void firstPresent();
    void twoRows();
    void loop(bool captionEachChannel);
    void singleSet();
    void channel3();
    void firstSlot();
    void dipOrSwell(bool swell);
    void interruption();
    void vrt();
    void transient();
    void frequency();
    void dc();
    void phaseSpectrum();
    void replaceAbsent(SheetRow& target, int group);

    const SheetLog& log_;
    const Base& record_;
    std::uint8_t kind_;
    ShownRows shown_;
    // Declared before spec_, which refers into it, and spec_ before twoDecimals_, which reads its
    // pattern. Members are initialised in this order, so moving them would read a reference not
    // yet bound.
    const SheetLayout& layout_;
    const GridLayout& spec_;
    RowCursor& cursor_;
    platform::FloatFormat format3_;
    platform::FloatFormat format2_;
    bool twoDecimals_;
};

std::string Writer::caption(const char* key) const
{
    // The swapped key no longer has the address of the layout's caption, so the test further down
    // does not append the second caption to it.
    if (kind_ == PF_Pos::KindTag && log_.pd == 1)
        key = "CadenaDPF";
    std::string text = log_.caption(key);
    if (spec_.captionFixed)
        text += spec_.captionFixed;
    // Compares addresses, not texts: a caller gets the second part only by passing layout_.caption
    // itself. The TwoRow and Dc shapes are left out because there caption2 heads a row of its own.
    if (key == layout_.caption && layout_.caption2 && spec_.shape != Shape::TwoRow &&
        spec_.shape != Shape::Dc)
        text += log_.caption(layout_.caption2);
    return text;
}

// The layout decides which number stands for the position in the unit routine: for channel 5 kept
// at slot 2, Channel passes 5 and Slot passes 2. Record passes 0 and asks for the class text
// instead.
std::string Writer::unitText(int channel, int slot) const
{
    switch (spec_.unitArg) {
    case UnitArg::None:
        return {};
    case UnitArg::Constant:
        return spec_.unitConstant;
    case UnitArg::Channel:
        return unitOf(layout_.unitKind, record_, channel, false, log_.instrument);
    case UnitArg::Slot:
        return unitOf(layout_.unitKind, record_, slot, false, log_.instrument);
    case UnitArg::Zero:
        return unitOf(layout_.unitKind, record_, 0, false, log_.instrument);
    case UnitArg::Record:
        return unitOf(layout_.unitKind, record_, 0, true, log_.instrument);
    }
    return {};
}

std::string Writer::valueText(float value, int channel, int slot) const
{
    std::string text;
    std::string_view prefix;
    // The exponent is chosen per channel and used twice, for the division and for the prefix,
    // which must agree: 12345 at exponent 3 gives "12.345" and " k". Unscaled values keep an empty
    // prefix.
    if (spec_.scaled) {
        const int e = log_.exponent(spec_.exponents, channel);
        text = number(value / std::pow(10.0, e));
        prefix = UnitPrefix(e);
    } else {
        text = number(value);
    }
    text = platform::withUnit(std::move(text), prefix, unitText(channel, slot));
    // The currency and the rate follow the unit. Any suffix besides None and PerHour is worded as
    // per year.
    if (spec_.suffix != Suffix::None) {
        text += ' ';
        text += log_.currency;
        text += log_.caption(spec_.suffix == Suffix::PerHour ? "CadenaPerHour" : "CadenaPerYear");
    }
    return text;
}

// Says whether the log's power mode, wiring and instrument allow this kind's row. Where it fails,
// loop() and run() return before touching the row or the counter, so the record takes up no row.
bool Writer::guardHolds() const
{
    switch (spec_.guard) {
    case Guard::None:
        return true;
    case Guard::NotClassicOnAnalyserII:
        return !(log_.analyserII() && (log_.powerMode == 1 || log_.powerMode == 2));
    case Guard::ClassicOrWiring3:
        return log_.powerMode == 1 || log_.wiring == 3;
    case Guard::Ieee:
        return log_.powerMode == 2;
    }
    return true;
}

// Min, Avg and Max of a slot into a group; absent values leave their cells empty.
void Writer::writeTriple(
    SheetRow& target, int group, int channel, int slot, bool min, bool avg, bool max)
{
    // A missing set returns before any cell is touched, and unwanted statistics are skipped rather
    // than blanked, so whatever the row held there stays.
    const auto v = CountedValuesAt(record_, { slot, channel });
    if (!v)
        return;
    const float values[] = { v->min, v->avg, v->max };
    const bool wanted[] = { min, avg, max };
    for (int s = 0; s < 3; ++s)
        if (wanted[s])
            target[std::size_t(ValueColumn(group, s))] = valueText(values[s], channel, slot);
}

// Runs after the cells of the group are written and replaces all three with "--", but only when
// min, avg and max all carry their marker; a single real value keeps the whole group as it is.
void Writer::replaceAbsent(SheetRow& target, int group)
{
    auto& min = target[std::size_t(ValueColumn(group, 0))];
    auto& avg = target[std::size_t(ValueColumn(group, 1))];
    auto& max = target[std::size_t(ValueColumn(group, 2))];
    bool absent = false;
    // Reads the record's values again instead of the cells. Group 4 is turned back into channel 3,
    // undoing the group shift of channelLoop.
    if (spec_.variant == Variant::PowerFactorAbsent) {
        // Whole texts, written with '.': a substring test would blank "0.991".
        const int channel = group == 4 ? 3 : group;
        const auto v =
            CountedValuesAt(record_, { ChannelSlot(channel, record_.channelMask), channel });
        // In the order min, avg, max: a plain factor printing as 99, 0, 0 is absent, while 99,
        // 0.5, 0 is kept.
        static const char* const plainMarker[3] = { "99", "0", "0" };
        static const char* const cosPhiMarker[3] = { "99.01", "0.01", "0.01" };
        absent = v &&
            ValuesRead(v->min, v->avg, v->max, spec_.pattern,
                kind_ == CosenoPhi::KindTag ? cosPhiMarker : plainMarker);
    } else if (spec_.variant == Variant::CrestAbsent) {
        // These cells are finished texts, with the reader's decimal separator and possibly a unit
        // behind the number, hence a substring test with both point and comma.
        const auto has = [](const std::string& cell) {
            return cell.find("327.67") != std::string::npos ||
                cell.find("327,67") != std::string::npos;
        };
        absent = has(min) && has(avg) && has(max);
    }
    if (absent)
        min = avg = max = "--";
}

// Visits channels from..to; with captionAtFirst, that caption is written at the first present
// one.
void Writer::channelLoop(SheetRow& target, int from, int to, int groupBase,
    const char* captionAtFirst, bool& captionWritten)
{
    const unsigned char mask = record_.channelMask;
    for (int c = from; c <= to; ++c) {
        // The record keeps the channel under the instrument's input that stands for it.
        const int bit = InputOfChannel(
            log_.instrument, spec_.channels == Channels::CurrentAsLow ? c + 4 : c, mask);
        if (bit < 0)
            continue;
        // The slot comes from the input found, not from c, because the mask is kept by input. The
        // column group comes from c, so the place in the grid does not depend on the input.
        int slot = ChannelSlot(bit, mask);
        int group = c - groupBase;
        if (spec_.groupShift && c == 3)
            group = 4;
        // Comes before the variants are looked at, so a channel that a variant then skips still
        // gets the row its caption. The callers read captionWritten to decide whether the row
        // counts.
        if (captionAtFirst && !captionWritten) {
            target[CaptionColumn] = caption(captionAtFirst);
            captionWritten = true;
        }
        bool min = true, avg = true, max = true;
        switch (spec_.variant) {
        case Variant::AvgOnlyLow3:
            if (log_.averageOnly() && c <= 2)
                min = max = false;
            break;
        case Variant::AdjustedSlot:
            if (log_.averageOnly()) {
                // Slot 5 becomes 1 and prints its average alone; slot 7 becomes 3 and keeps all
                // three values.
                slot -= 4;
                if (slot >= 0 && slot <= 2)
                    min = max = false;
            }
            break;
        case Variant::NoneLow3:
            // Leaves the switch and the rest of the loop body, so neither cells nor a per-channel
            // caption are written for this channel.
            if (log_.averageOnly() && c <= 2)
                continue;
            break;
        case Variant::NoneLow2:
            if (log_.averageOnly() && c <= 1)
                continue;
            break;
        case Variant::VoltAvgOnRecorder:
            if (log_.instrument == Instrument::Recorder6250 && c <= 3)
                min = max = false;
            break;
        default:
            break;
        }
        if (kind_ == THD::KindTag && log_.instrument == Instrument::Recorder6250 && c <= 3)
            min = max = false;
        // The clamp meter keeps its current at slot 1; a record without it keeps its own.
        if (c == 4 && clampCurrentAtSlot1())
            slot = 1;
        // By now group, slot and the three flags are settled. The flags matter to MinAvgMax alone;
        // the other cases fix their own statistic.
        switch (spec_.cells) {
        case Cells::MinAvgMax:
            writeTriple(target, group, c, slot, min, avg, max);
            break;
        case Cells::Avg:
            // Current outputs take the exponents of the current channels.
            writeTriple(
                target, group, kind_ == Aout::KindTag ? c + 4 : c, slot, false, true, false);
            break;
        case Cells::AvgOfSet:
            // The column is counted from c, not from group, so neither the group shift nor
            // groupBase moves it.
            if (const auto v = ValuesAt(record_, { slot, c }))
                target[std::size_t(FirstValueColumn + 1 + 3 * c)] = valueText(v->value, c, slot);
            break;
        case Cells::Max:
            writeTriple(target, group, c, slot, false, false, true);
            break;
        case Cells::AvgSIInMax:
        case Cells::EnergySI: {
            const auto v = CountedValuesAt(record_, { slot, c });
            if (!v)
                break;
            // EnergySI prints the average in the avg column for this instrument in these two
            // modes, otherwise the maximum in the max column. AvgSIInMax puts the average in the
            // max column whatever the mode.
            const bool inAvg = spec_.cells == Cells::EnergySI &&
                log_.instrument == Instrument::AnalyserLogStore &&
                (log_.appMode == 15 || log_.appMode == 0);
            target[std::size_t(ValueColumn(group, inAvg ? 1 : 2))] =
                FormatSI(inAvg || spec_.cells == Cells::AvgSIInMax ? v->avg : v->max,
                    unitText(c, slot), log_.formats.decimalSeparator);
            break;
        }
        }
        // Has to follow the writing of the cells: the crest test reads them, and a "--" set
        // earlier would be overwritten.
        if (spec_.variant == Variant::PowerFactorAbsent &&
            log_.instrument == Instrument::AnalyserLogStore)
            replaceAbsent(target, group);
        if (spec_.variant == Variant::CrestAbsent &&
            log_.instrument == Instrument::AnalyserLogStore)
            replaceAbsent(target, group);
        if (spec_.shape == Shape::EveryChannel)
            target[CaptionColumn] = caption(layout_.caption);
    }
}

// RMSCurrent reads channels 4 to 7 with 4 as group base, so channel 5 lands in group 1. Without a
// present channel no caption is written and the counter stays, leaving the row free.
void Writer::firstPresent()
{
    bool written = false;
    const int from = kind_ == RMSCurrent::KindTag ? 4 : 0;
    const int to = kind_ == RMSCurrent::KindTag ? 7 : 3;
    channelLoop(row(), from, to, from, layout_.caption, written);
    if (written)
        ++cursor_.counter;
}

// Channel 0 (or 4) holding -666 in all three sets was not measured: the row is left out.
static bool notMeasured(const Base& record, int slot, int channel)
{
    // -666 is exactly representable as a float, so plain equality works. A set that cannot be read
    // is not reported as unmeasured.
    const auto v = CountedValuesAt(record, { slot, channel });
    return v && v->min == -666.0f && v->avg == -666.0f && v->max == -666.0f;
}

// Writes voltages and currents as two separate rows, each subject to the filter. When the voltage
// row is hidden or empty the counter has not moved, so the currents take its place instead of
// leaving a gap.
void Writer::twoRows()
{
    const unsigned char mask = record_.channelMask;
    const bool clamp =
        spec_.variant == Variant::Minus666 && log_.instrument == Instrument::ClampMeter582;
    bool voltage = false;
    if ((shown_ & FirstRow) &&
        !(clamp && TestChannelBit(0, mask) && notMeasured(record_, ChannelSlot(0, mask), 0)))
        channelLoop(row(), 0, 3, 0, layout_.caption, voltage);
    if (voltage)
        ++cursor_.counter;
    if (!(shown_ & SecondRow))
        return;
    // Makes the same slot choice as channelLoop, so the test for unmeasured values looks at the
    // very set that would be printed.
    const int currentSlot = clamp && clampCurrentAtSlot1() ? 1 : ChannelSlot(4, mask);
    if (clamp && TestChannelBit(4, mask) && notMeasured(record_, currentSlot, 4))
        return;
    bool anyCurrent = false;
    for (unsigned c = 4; c < 8; ++c)
        anyCurrent = anyCurrent || TestChannelBit(c, mask);
    if (!anyCurrent)
        return;
    SheetRow& current = row();
    // The row may hold texts from earlier use. The time goes in after the clearing, which would
    // otherwise take it away again.
    ClearRow(current);
    current[TimeColumn] = cursor_.timeCell;
    bool written = false;
    channelLoop(current, 4, 7, 4, layout_.caption2, written);
    if (written)
        ++cursor_.counter;
}

// Once the guard holds, the row is counted even if no channel is present, unlike in firstPresent.
// With captionEachChannel the caption is left to channelLoop, except for DPotencia, which gets it
// after the loop.
void Writer::loop(bool captionEachChannel)
{
    if (!guardHolds())
        return;
    SheetRow& target = row();
    if (kind_ != DPotencia::KindTag && !captionEachChannel)
        target[CaptionColumn] = caption(layout_.caption);
    bool unused = false;
    const int to = spec_.channels == Channels::All8 ? 7 : 3;
    channelLoop(target, 0, to, 0, nullptr, unused);
    if (kind_ == DPotencia::KindTag)
        target[CaptionColumn] = caption(layout_.caption);
    ++cursor_.counter;
}

// Prints the set at slot 0 as channel 3, in group 4, or in group 0 for the Frequency shape on
// instruments other than AnalyserLogStore. If the set is missing, the row still counts with its
// caption alone.
void Writer::singleSet()
{
    SheetRow& target = row();
    target[CaptionColumn] = caption(layout_.caption);
    const int group =
        spec_.shape == Shape::Frequency && log_.instrument != Instrument::AnalyserLogStore ? 0 : 4;
    // The system's one set.
    if (const auto v = ValuesAt(record_, { 0, 3 })) {
        const float values[] = { v->min, v->avg, v->max };
        for (int s = 0; s < 3; ++s)
            target[std::size_t(ValueColumn(group, s))] = valueText(values[s], 3, 0);
    }
    ++cursor_.counter;
}

void Writer::channel3()
{
    SheetRow& target = row();
    target[CaptionColumn] = caption(layout_.caption);
    // Records without channel 3 name no slot of their own: their cells stay empty.
    if (TestChannelBit(3, record_.channelMask)) {
        const int slot = ChannelSlot(3, record_.channelMask);
        writeTriple(target, 4, 3, slot, true, true, true);
    }
    ++cursor_.counter;
}

// Takes slot 0 as channel 0 without asking the channel mask; Win and Wout go to group 4 instead of
// group 0.
void Writer::firstSlot()
{
    SheetRow& target = row();
    target[CaptionColumn] = caption(layout_.caption);
    writeTriple(
        target, kind_ == Win::KindTag || kind_ == Wout::KindTag ? 4 : 0, 0, 0, true, true, true);
    ++cursor_.counter;
}

// A dip's value goes to the min column and a swell's to the max column. An event on channel 5 is
// written in group 1 with "A", one on channel 1 in the same group with "V". Lacking parts leave
// their cells alone, but the row counts.
void Writer::dipOrSwell(bool swell)
{
    const auto event = EventCellsOf(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(layout_.caption);
    if (event && event->duration)
        target[DurationColumn] = DipDurationText(*event->duration);
    if (const auto channel = eventChannel(event); channel && event->value)
        target[std::size_t(ValueColumn(*channel % 4, swell ? 2 : 0))] =
            platform::withUnit(format3_(*event->value), *channel <= 3 ? "V" : "A");
    ++cursor_.counter;
}

// GCC 12 reports overlapping copies in std::string's copy of a short text it
// inlines here; the copy never overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void Writer::interruption()
{
    const auto event = EventCellsOf(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(layout_.caption);
    if (event && event->duration)
        target[DurationColumn] = InterruptionDurationText(*event->duration);
    // The value is a fixed "0" in the min column, so unlike a dip it needs only a valid channel,
    // not a value in the event.
    if (const auto channel = eventChannel(event))
        target[std::size_t(ValueColumn(*channel % 4, 0))] = "0";
    // The recorder's first input stops both: it stops measuring altogether.
    if (GapsStopEveryChannel(log_.instrument) && event && event->channel == 0)
        target[std::size_t(ValueColumn(3, 0))] = "0";
    ++cursor_.counter;
}
#pragma GCC diagnostic pop

void Writer::vrt()
{
    const auto event = EventCellsOf(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(layout_.caption);
    if (const auto channel = eventChannel(event); channel && event->value)
        target[std::size_t(ValueColumn(*channel % 4, 2))] = platform::withUnit(
            format3_(*event->value), unitOf(VRT::KindTag, record_, 0, true, log_.instrument));
    ++cursor_.counter;
}

void Writer::transient()
{
    const auto event = EventCellsOf(record_);
    SheetRow& target = row();
    target[CaptionColumn] = caption(layout_.caption);
    const std::uint8_t channels = ChannelsOfRecord(log_.instrument, record_.channelMask);
    // An event without a number ends the loop at once, and the row is kept with its caption alone.
    for (int c = 0; c < 8 && event && event->number; ++c) {
        if (!TestChannelBit(unsigned(c), channels))
            continue;
        const auto& f = log_.transientChartFlags;
        // A channel is named if at least one of its three chart flags is set.
        if (!f[0][std::size_t(c)] && !f[1][std::size_t(c)] && !f[2][std::size_t(c)])
            continue;
        target[std::size_t(FirstValueColumn + 1 + 3 * c)] =
            log_.caption("CadenaTransientNum") + std::to_string(*event->number);
    }
    ++cursor_.counter;
}

// Gives channel 0 and channel 4 a row each, both in group 0. A side that is skipped does not
// advance the counter, so the other may take the first row.
void Writer::dc()
{
    if (log_.instrument != Instrument::ClampMeter582)
        return;
    const unsigned char mask = record_.channelMask;
    const char* captions[] = { layout_.caption, layout_.caption2 };
    for (int side = 0; side < 2; ++side) {
        const int c = side * 4;
        if (!TestChannelBit(unsigned(c), mask))
            continue;
        const int slot = ChannelSlot(c, mask);
        const auto v = CountedValuesAt(record_, { slot, c });
        // One -666 among the three is enough to drop the side, stricter than notMeasured, which
        // wants all three.
        if (!v || v->min == -666.0f || v->avg == -666.0f || v->max == -666.0f)
            continue;
        SheetRow& target = row();
        if (side == 1)
            ClearRow(target);
        target[TimeColumn] = cursor_.timeCell;
        target[CaptionColumn] = log_.caption(captions[side]);
        writeTriple(target, 0, c, slot, true, true, true);
        ++cursor_.counter;
    }
}

// Writes bare numbers with at most two decimals and no unit, into the avg column of each channel's
// group.
void Writer::phaseSpectrum()
{
    SheetRow& target = row();
    target[CaptionColumn] = caption(layout_.caption);
    // Line 1 of each voltage channel's spectrum.
    for (int c = 0; c < 4; ++c)
        if (TestChannelBit(unsigned(c), record_.channelMask))
            if (const auto v = ValuesAt(record_, { -1, c, 1 }))
                target[std::size_t(ValueColumn(c, 1))] = format2_(v->value);
    ++cursor_.counter;
}

// The guard is tested here for Single and Frequency and inside loop() for its two shapes; the
// other shapes do not consult it. Likewise, only twoRows() looks at the shown rows.
void Writer::run()
{
    switch (spec_.shape) {
    case Shape::None:
        return;
    case Shape::FirstPresent:
        return firstPresent();
    case Shape::TwoRow:
        return twoRows();
    case Shape::Loop:
        return loop(false);
    case Shape::EveryChannel:
        return loop(true);
    case Shape::Single:
    case Shape::Frequency:
        if (!guardHolds())
            return;
        return singleSet();
    case Shape::Channel3:
        return channel3();
    case Shape::FirstSlot:
        return firstSlot();
    case Shape::Dip:
        return dipOrSwell(false);
    case Shape::Swell:
        return dipOrSwell(true);
    case Shape::Interruption:
        return interruption();
    case Shape::Vrt:
        return vrt();
    case Shape::Transient:
        return transient();
    case Shape::Dc:
        return dc();
    case Shape::PhaseSpectrum:
        return phaseSpectrum();
    }
}

} // namespace

bool HasRowWriter(std::uint8_t kind)
{
    return FactsOf(kind).sheetLayout.grid.shape != Shape::None;
}

// Kinds without a shape leave rows and counter alone. The time cell is written here just for
// TwoRow's current row and for Dc; for the other rows it is up to the caller.
void WriteKindRow(
    const SheetLog& log, const Base& record, std::uint8_t kind, RowCursor& cursor, ShownRows shown)
{
    if (!HasRowWriter(kind))
        return;
    Writer(log, record, kind, cursor, shown).run();
}

std::string TimeCellText(double time, const SheetLog& log)
{
    std::string text = platform::formatDateTime(time, "ddddd tt ", log.formats.dateTime);
    // The milliseconds are appended without padding, so 7 reads "7", and a time that cannot be
    // decoded shows 0.
    const auto when = platform::decodeDateTime(time);
    return text +
        texts::WithUnit(std::to_string(when ? when->millisecond : 0), log.caption("CadenaMsec"));
}

// Drops the sign and rounds to whole milliseconds before splitting, so that carries come out
// right: 59.9996 s becomes 60000 ms, hence 1 minute and 0 seconds. Hours are what remains after
// whole days: 1.5 days give 1 day and 12 hours.
DurationParts SplitDuration(double days)
{
    const std::int64_t total = std::llround(std::fabs(days) * 86400000.0);
    return { total / 86400000, total / 3600000 % 24, total / 60000 % 60, total / 1000 % 60,
        total % 1000 };
}

// Compares what the values print as, not the numbers, so a value that rounds to a marker at this
// pattern matches it. The fixed '.' keeps the result independent of the reader's separator.
bool ValuesRead(float min, float avg, float max, const char* pattern, const char* const (&texts)[3])
{
    const platform::FloatFormat plain(pattern, '.');
    return plain(min) == texts[0] && plain(avg) == texts[1] && plain(max) == texts[2];
}

// Below one hour the hours are left out: 65.25 s gives "1m. 5s. 250ms. " in the untranslated
// wording.
std::string DipDurationText(double days)
{
    const DurationParts s = SplitDuration(days);
    using std::to_string;
    using texts::Catalogue;
    if (s.hours != 0)
        return texts::Fill(Catalogue("%1h. %2m. %3s. %4ms."),
            { to_string(s.hours), to_string(s.minutes), to_string(s.seconds), to_string(s.ms) });
    // The grid's dips end in a blank.
    // xgettext:no-c-format
    return texts::Fill(Catalogue("%1m. %2s. %3ms."),
               { to_string(s.minutes), to_string(s.seconds), to_string(s.ms) }) +
        ' ';
}

// From one day on the milliseconds are dropped. Shorter gaps keep them, and units that are zero
// are still written: two hours give "2h.0m.0s.0ms." untranslated.
std::string InterruptionDurationText(double days)
{
    const DurationParts s = SplitDuration(days);
    using std::to_string;
    using texts::Catalogue;
    if (s.days >= 1)
        return texts::Fill(Catalogue("%1d.%2h.%3m.%4s."),
            { to_string(s.days), to_string(s.hours), to_string(s.minutes), to_string(s.seconds) });
    if (s.hours != 0)
        return texts::Fill(Catalogue("%1h.%2m.%3s.%4ms."),
            { to_string(s.hours), to_string(s.minutes), to_string(s.seconds), to_string(s.ms) });
    // xgettext:no-c-format
    return texts::Fill(Catalogue("%1m.%2s.%3ms."),
        { to_string(s.minutes), to_string(s.seconds), to_string(s.ms) });
}

} // namespace sheet
