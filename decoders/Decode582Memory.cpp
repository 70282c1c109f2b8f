/*
 * Decodes a clamp meter's memory image into measurement records and screen bitmaps.
 * Decode582Memory reads the header words at fixed offsets, while a single cursor, walk, steps
 * through the record entries and then the screens, so DecodeRecords has to leave it exactly where
 * the screens begin. Each entry is wrapped in an Entry, and the function code picks the decoder
 * that turns it into one or more records sharing the entry's time. An image that ends early keeps
 * what was decoded up to then, and an Info record closes the list.
 */
#include "decoders/Decode582Memory.h"

#include "logfile/BinaryCursor.h"
#include "model/DateTime.h"
#include "model/Info.h"
#include "model/InrushCurrent.h"
#include "model/MapaDeBits.h"
#include "model/MedidaRecords.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace decoders {

namespace {

using logfile::BinaryCursor;

constexpr Instrument kClampMeter = Instrument::ClampMeter582;
constexpr int kSinglePhaseWithoutNeutral = 5;
// Stands in the slot that a single-channel entry did not measure, so that it differs from a
// measured 0.
constexpr float kNoValue = -666.0f;
constexpr std::uint16_t kDrawableScreen = 10;
constexpr int kHarmonicOrders = 41;
constexpr int kInrushPoints = 240;
constexpr double kSecondsPerDay = 86400.0;

// One entry copied whole out of the image; its fields are read at fixed offsets.
class Entry {
public:
    explicit Entry(std::string_view bytes) : bytes_(bytes) { }

    // Raw access for the screen drawer, which gets a pointer and no length.
    const std::uint8_t* data() const
    {
        return reinterpret_cast<const std::uint8_t*>(bytes_.data());
    }
    std::int16_t i16(std::size_t offset) const { return at(offset).i16(); }
    std::uint16_t u16(std::size_t offset) const { return at(offset).read<std::uint16_t>(); }
    std::uint8_t u8(std::size_t offset) const { return at(offset).u8(); }
    std::int8_t exponent(std::size_t offset) const { return at(offset).read<std::int8_t>(); }

    // The date and time bytes from `offset` (year minus 2000 first); none when they form none.
    std::optional<double> when(std::size_t offset) const
    {
        DateTimeParts parts;
        parts.year = 2000 + u8(offset);
        parts.month = u8(offset + 1);
        parts.day = u8(offset + 2);
        parts.hour = u8(offset + 3);
        parts.minute = u8(offset + 4);
        parts.second = u8(offset + 5);
        return EncodeDateTime(parts);
    }
    // Yields 0 for bytes that form no date. DecodeRecords tests when(6) before it calls a decoder,
    // so record entries do not reach that fallback.
    double time(std::size_t offset) const { return when(offset).value_or(0); }

    // raw x 10^e x 0.001, e the signed exponent byte at `exponentOffset`.
    float scaled(std::size_t valueOffset, std::size_t exponentOffset) const
    {
        // A raw value of 2305 with exponent 2 gives 2305 x 100 x 0.001 = 230.5; the exponent byte
        // 0xFE reads as -2.
        return static_cast<float>(
            i16(valueOffset) * std::pow(10.0, exponent(exponentOffset)) * 0.001);
    }

private:
    BinaryCursor at(std::size_t offset) const
    {
        // Each read gets a cursor of its own, so fields can be read in whatever order and offsets
        // always count from the start of the entry.
        BinaryCursor cursor(bytes_.data(), bytes_.size());
        cursor.skip(offset);
        return cursor;
    }

    // A view that owns nothing: the storage behind it has to outlive the Entry.
    std::string_view bytes_;
};

// Three raw values are marks, not numbers: 32767 gives the upper limit, -32767 the lower one and
// -32768 gives 0. Other values are multiplied, so 453 with factor 0.1 gives 45.3.
float ScaleWithLimits(std::int16_t raw, double factor, float lower, float upper)
{
    switch (raw) {
    case 32767:
        return upper;
    case -32768:
        return 0;
    case -32767:
        return lower;
    default:
        return static_cast<float>(raw * factor);
    }
}

// Writes min, max, avg at `offset` scaled into `slot`, and the no-value mark into the other
// of the two slots of a clamp-meter measurement.
template<class Scale> void FillChannel(Medida& record, int slot, Scale scale, std::size_t offset)
{
    // scale receives an offset, not a raw value, so the caller decides which exponent byte or
    // limits apply. The three values are consecutive 16-bit words.
    record.minValues[slot] = scale(offset);
    record.maxValues[slot] = scale(offset + 2);
    record.avgValues[slot] = scale(offset + 4);
}

void MarkEmpty(Medida& record, int slot)
{
    record.minValues[slot] = record.maxValues[slot] = record.avgValues[slot] = kNoValue;
}

// The record comes from the list's own arena but joins the list only when the caller moves it into
// Add.
template<class Record> TypedRecordPtr<Record> ClampMeasurement(qz::vector& records, double time)
{
    auto record = records.Arena().New<Record>(kClampMeter, 0, true, true);
    record->time = time;
    return record;
}

template<class Record> TypedRecordPtr<Record> ClampPower(qz::vector& records, double time)
{
    auto record = records.Arena().New<Record>(kClampMeter, 0);
    record->time = time;
    return record;
}

// Three consecutive words in tenths: a raw 500 becomes 50.0.
void AddFrequency(const Entry& entry, std::size_t offset, double time, qz::vector& records)
{
    auto frequency = records.Arena().New<Frecuencia>();
    frequency->time = time;
    frequency->minValue = static_cast<float>(entry.i16(offset) * 0.1);
    frequency->maxValue = static_cast<float>(entry.i16(offset + 2) * 0.1);
    frequency->avgValue = static_cast<float>(entry.i16(offset + 4) * 0.1);
    records.Add(std::move(frequency));
}

// Functions 0 and 1: the measured channel is slot 0 for voltage, 1 for current.
void DecodeTrend(const Entry& entry, int slot, qz::vector& records)
{
    const double time = entry.time(6);
    // The RMS words at 16 to 20 and the DC words at 22 to 26 share the exponent byte at 14.
    auto scale = [&](std::size_t at) { return entry.scaled(at, 14); };
    auto rms = ClampMeasurement<Medida>(records, time);
    FillChannel(*rms, slot, scale, 16);
    // 1 - slot is the other channel: 1 when voltage was measured, 0 when current was.
    MarkEmpty(*rms, 1 - slot);
    records.Add(std::move(rms));
    AddFrequency(entry, 64, time, records);
    auto dc = ClampMeasurement<MedidaDC>(records, time);
    FillChannel(*dc, slot, scale, 22);
    MarkEmpty(*dc, 1 - slot);
    records.Add(std::move(dc));
}

float HarmonicMagnitude(std::int16_t raw)
{
    return ScaleWithLimits(raw, 0.1, 0, 100.0f);
}

template<class Harmonics> void DecodeHarmonics(const Entry& entry, int slot, qz::vector& records)
{
    const double time = entry.time(6);
    auto rms = ClampMeasurement<Medida>(records, time);
    FillChannel(
        *rms, slot, [&](std::size_t at) { return entry.scaled(at, 14); }, 210);
    MarkEmpty(*rms, 1 - slot);
    records.Add(std::move(rms));

    auto thd = ClampMeasurement<THD>(records, time);
    // The maximum, the middle word of the three from 198, decides for all of them: if it holds a
    // limit mark, minimum and average take the same 0 or 100 and their own words are ignored.
    const std::int16_t rawMaximum = entry.i16(200);
    auto thdValue = [&](std::size_t at) {
        if (rawMaximum == -32768 || rawMaximum == -32767)
            return 0.0f;
        if (rawMaximum == 32767)
            return 100.0f;
        return static_cast<float>(entry.i16(at) * 0.1);
    };
    FillChannel(*thd, slot, thdValue, 198);
    MarkEmpty(*thd, 1 - slot);
    records.Add(std::move(thd));

    AddFrequency(entry, 216, time, records);

    auto harmonics = records.Arena().New<Harmonics>();
    harmonics->time = time;
    // The orders go into set 0 under mask bit 0 for voltage and current alike; the record type
    // tells them apart, and slot matters just for the RMS and THD records.
    harmonics->channelMask |= 0x01;
    auto& orders = harmonics->orders[0];
    orders.resize(kHarmonicOrders);
    for (int n = 0; n < kHarmonicOrders; ++n) {
        // The first ten orders lie six bytes apart, from 78 to 132; the rest are packed words from
        // 136, so order 40 is at 196, right before the THD words.
        const std::size_t at = n < 10 ? 78 + 6 * n : 136 + 2 * (n - 10);
        orders[n] = {};
        orders[n].average.magnitude = HarmonicMagnitude(entry.i16(at));
    }
    records.Add(std::move(harmonics));
}

// Makes eight records from one entry: RMS, three powers, one power factor, two energies and the
// frequency. Voltage, current, power and energy have separate exponent bytes at 14, 15, 16 and 17.
void DecodePowerRecord(const Entry& entry, bool displacement, qz::vector& records)
{
    const double time = entry.time(6);
    auto rms = ClampMeasurement<Medida>(records, time);
    FillChannel(
        *rms, 0, [&](std::size_t at) { return entry.scaled(at, 14); }, 20);
    FillChannel(
        *rms, 1, [&](std::size_t at) { return entry.scaled(at, 15); }, 26);
    records.Add(std::move(rms));

    // Takes the record by value because its ownership moves on into the list.
    auto power = [&](auto record, std::size_t offset) {
        FillChannel(
            *record, 0, [&](std::size_t at) { return entry.scaled(at, 16); }, offset);
        records.Add(std::move(record));
    };
    power(ClampPower<PActiva>(records, time), 38);
    power(ClampPower<PReactiva>(records, time), 50);
    power(ClampPower<PAparente>(records, time), 44);

    // Both branches are converted to TypedRecordPtr<Medida>, since a conditional expression needs
    // one common type.
    TypedRecordPtr<Medida> factor = displacement
        ? TypedRecordPtr<Medida>(ClampPower<DFactorPotencia>(records, time))
        : TypedRecordPtr<Medida>(ClampPower<FactorPotencia>(records, time));
    // Stored in thousandths: a raw 950 becomes 0.95. The mark 32767 becomes 1, and both negative
    // marks become 0.
    FillChannel(
        *factor, 0, [&](std::size_t at) { return ScaleWithLimits(entry.i16(at), 0.001, 0, 1.0f); },
        56);
    records.Add(std::move(factor));

    auto energy = [&](auto record, std::size_t offset) {
        // An energy entry holds a single value; it goes into the maximum, with minimum and average
        // set to 0.
        record->minValues[0] = record->avgValues[0] = 0;
        record->maxValues[0] = entry.scaled(offset, 17);
        records.Add(std::move(record));
    };
    energy(ClampPower<EActiva>(records, time), 68);
    energy(ClampPower<EReactiva>(records, time), 72);

    AddFrequency(entry, 32, time, records);
}

// The capture length a time-base code stands for, as a date-time span; none for other codes.
std::optional<double> InrushInterval(std::uint8_t code)
{
    static constexpr std::array<double, 6> kMilliseconds { 4, 12.5, 42, 125, 416, 1250 };
    if (code >= kMilliseconds.size())
        return std::nullopt;
    // Code 3, for example, stands for 125 ms, which is stored as 125 / 86400000 of a day.
    return kMilliseconds[code] / MillisecondsPerDay;
}

void DecodeInrushRecord(const Entry& entry, Configuration& configuration, qz::vector& records)
{
    auto inrush = records.Arena().New<InrushCurrent>();
    inrush->time = entry.time(6);
    inrush->byte1 = inrush->byte2 = 1;
    // The traces hold 240 points; a larger count would overrun them.
    const int points = std::min<int>(entry.u8(27), kInrushPoints);
    const std::uint8_t code = entry.u8(26);
    inrush->extra1 = entry.u16(20);
    inrush->extra2 = points;
    inrush->extra3 = code;
    inrush->extra4 = entry.scaled(22, 24);
    // Replaces the interval that Decode582Memory took from the header. With several entries the
    // last known code wins; an unknown code leaves the value as it was.
    if (const auto interval = InrushInterval(code))
        configuration.interval = *interval;
    inrush->extra5 = entry.scaled(30, 28);
    inrush->trace1.resize(points);
    inrush->trace2.resize(points);
    for (int i = 0; i < points; ++i) {
        // The two traces are interleaved: point i has its words at 32 + 4i and 34 + 4i, so point
        // 10 is read at 72 and 74. Both use the exponent byte at 28.
        inrush->trace1[i] = entry.scaled(32 + 4 * i, 28);
        inrush->trace2[i] = entry.scaled(34 + 4 * i, 28);
    }
    records.Add(std::move(inrush));
}

// Reads at an absolute image offset through a cursor of its own, so the position of walk does not
// change.
std::uint16_t ImageWord(std::span<const std::uint8_t> image, std::size_t offset)
{
    BinaryCursor cursor(image.data(), image.size());
    cursor.skip(offset);
    return cursor.read<std::uint16_t>();
}

std::uint32_t ImageLong(std::span<const std::uint8_t> image, std::size_t offset)
{
    BinaryCursor cursor(image.data(), image.size());
    cursor.skip(offset);
    return cursor.u32();
}

// Walks the record entries from `walk`; leaves it where the screens begin. An entry whose date
// bytes form no date is left out, its records counted and itself named in `outcome`.
void DecodeRecords(BinaryCursor& walk, std::span<const std::uint8_t> image,
    std::uint32_t recordCount, std::uint16_t function, Configuration& configuration,
    qz::vector& records, ClampDecodeResult& outcome, std::span<const ImageGap> closedUp,
    const platform::RegionalFormats& formats)
{
    // These are the last two header words; entries start at 26, where the caller has already
    // placed walk.
    const std::uint16_t source = ImageWord(image, 22);
    const std::uint16_t reference = ImageWord(image, 24);
    if (function == 3 && reference <= 1)
        configuration.Armon = reference;

    // An entry's size and the records it makes.
    struct Layout {
        std::size_t entrySize = 0;
        // Has to match the number of records the decoder adds for one entry, because an undated
        // entry is counted by this figure without being decoded.
        std::uint32_t records = 0;
    };
    Layout layout;
    switch (function) {
    case 0:
    case 1:
        layout = { kClampTrendEntry, 3 };
        break;
    case 3:
        // For other sources the size stays 0, and the function returns below without reading an
        // entry.
        if (source <= 1)
            layout = { kClampHarmonicEntry, 4 };
        break;
    case 4:
    case 5:
        layout = { kClampPowerEntry, 8 };
        break;
    case 6:
        layout = { kClampInrushEntry, 1 };
        break;
    default:
        break;
    }
    // Entries of an unknown layout cannot be stepped over: the screens follow the header.
    if (layout.entrySize == 0)
        return;

    // Entries the download left out before the one at hand, for its number in the memory.
    auto gap = closedUp.begin();
    // The gaps have to be sorted by begin, as the iterator only moves forward. If two entries were
    // left out before the one with i = 5, that entry is reported under index 7.
    std::uint32_t leftOutBefore = 0;
    std::optional<double> lastKept;
    for (std::uint32_t i = 0; i < recordCount; ++i) {
        const std::size_t at = image.size() - walk.remaining();
        for (; gap != closedUp.end() && gap->begin <= at; ++gap)
            leftOutBefore += gap->closedUp;
        const Entry entry(walk.bytes(layout.entrySize));
        const std::optional<double> time = entry.when(6);
        if (!time) {
            outcome.undated += layout.records;
            AddUndated(outcome.undatedEntries, leftOutBefore + i, lastKept, formats);
            // walk.bytes has already stepped past this entry, so skipping it keeps the following
            // ones aligned.
            continue;
        }
        // Lets a later undated entry be described by the last good time before it.
        lastKept = time;
        switch (function) {
        case 0:
        case 1:
            DecodeTrend(entry, function, records);
            break;
        case 3:
            // Source 0 is voltage in slot 0; the one other value that gets here, 1, is current in
            // slot 1.
            if (source == 0)
                DecodeHarmonics<VHarm>(entry, 0, records);
            else
                DecodeHarmonics<AHarm>(entry, 1, records);
            break;
        case 4:
        case 5:
            DecodePowerRecord(entry, reference != 0, records);
            break;
        default:
            DecodeInrushRecord(entry, configuration, records);
            break;
        }
    }
}

void DecodeScreens(BinaryCursor& walk, std::uint16_t screenCount, ScreenList& bitmaps,
    const ClampScreenDrawer& draw)
{
    // One buffer serves all the screens, so it is cleared before each drawing to keep the previous
    // image from showing through.
    std::vector<std::uint8_t> bitmap(kClampBitmapBytes);
    for (std::uint16_t i = 0; i < screenCount; ++i) {
        const Entry entry(walk.bytes(kClampScreenEntry));
        // The first entry of another kind ends the whole walk, whatever screenCount says.
        if (entry.u16(4) != kDrawableScreen)
            return;
        // Without a drawer the loop still steps through the entries but adds no bitmaps.
        if (!draw)
            continue;
        std::fill(bitmap.begin(), bitmap.end(), 0);
        // A failed drawing leaves no bitmap worth showing.
        if (draw(entry.data() + 8, bitmap.data()) != 0)
            continue;
        auto screen = std::make_unique<MapaDeBits>();
        const std::int16_t function = entry.i16(10);
        // For function codes outside 0 to 6 the bytes at 20 are not read as a time, and the screen
        // keeps its default one.
        if (function >= 0 && function <= 6)
            screen->time = entry.time(20);
        screen->bytes.resize(static_cast<std::uint32_t>(bitmap.size()));
        std::copy(bitmap.begin(), bitmap.end(), screen->bytes.begin());
        bitmaps.push_back(std::move(screen));
    }
}

template<std::size_t N>
void CopyLowBytes(const std::string& text, std::array<char, N>& field, std::size_t limit)
{
    // The shortest of text, limit and field decides the length. No terminator is written, and the
    // characters after the copied ones keep what the field held.
    std::copy_n(text.begin(), std::min({ text.size(), limit, N }), field.begin());
}

void AddInfo(qz::vector& records, const ClampIdentity& identity)
{
    auto info = records.Arena().New<Info>();
    // Borrows the time of the last record, so this has to run after the entries are decoded; with
    // an empty list the default time stays.
    if (!records.IsEmpty())
        info->time = records.Last()->time;
    CopyLowBytes(identity.model, info->model, 18);
    // The firmware field's last character keeps its blank.
    CopyLowBytes(identity.firmware, info->firmware, 10);
    CopyLowBytes(identity.serial, info->serial, 12);
    records.Add(std::move(info));
}

} // namespace

// Appends to records and bitmaps and overwrites the instrument type and topology in the
// configuration even when the image is then refused as too short.
ClampDecodeResult Decode582Memory(Configuration& configuration, qz::vector& records,
    ScreenList& bitmaps, std::span<const std::uint8_t> image, const ClampIdentity& identity,
    const ClampScreenDrawer& draw, std::span<const ImageGap> closedUp,
    const platform::RegionalFormats& formats)
{
    ClampDecodeResult outcome;
    configuration.instrumentType = kClampMeter;
    configuration.Topol = kSinglePhaseWithoutNeutral;
    // Leaves before result is set to 1, and before an Info record is added.
    if (image.size() < 15)
        return outcome;
    // Set before the reads that can throw, so an image cut short still counts as decoded, with
    // incomplete set.
    outcome.result = 1;
    try {
        const std::uint16_t screenCount = ImageWord(image, 0);
        outcome.holdsScreens = screenCount > 0;
        const std::uint32_t recordCount = ImageLong(image, 10);
        const std::uint16_t function = ImageWord(image, 14);
        BinaryCursor walk(image.data(), image.size());
        if (recordCount > 0) {
            // The interval word is in seconds: 3600 becomes 1/24 of a day.
            const std::uint16_t interval = ImageWord(image, 20);
            // A span of time, so that intervals of an hour or more keep their hours.
            configuration.interval = interval / kSecondsPerDay;
            configuration.appMode = static_cast<std::int16_t>(function);
            walk.skip(26);
            outcome.entries = recordCount;
            // The total covers the entries present in the image plus those the download left out,
            // so that undated entries are reported against both.
            for (const ImageGap& gap : closedUp)
                outcome.entries += gap.closedUp;
            DecodeRecords(walk, image, recordCount, function, configuration, records, outcome,
                closedUp, formats);
        } else {
            configuration.appMode = static_cast<std::int16_t>(function);
            // An image without records has a header six bytes shorter: the screens start at 20,
            // not 26.
            walk.skip(20);
        }
        DecodeScreens(walk, screenCount, bitmaps, draw);
    } catch (const logfile::CorruptFileError&) {
        outcome.incomplete = true;
    }
    // Runs after the catch as well, so a truncated image also gets its identity record.
    AddInfo(records, identity);
    return outcome;
}

} // namespace decoders
