/*
 * Decodes wzd entry bodies from a BinaryCursor into records. A record made by constructForEntry
 * goes to readRecordBody, which checks the time stamp and lets the record's class pick the body
 * reader at compile time. The cursor is shared by all readers through BodyContext, so a reader
 * must also consume the bytes of values it drops, or everything read after them would be out of
 * step. The version decides which fields are there at all, and the instrument type how some
 * positions map to channels.
 */
#include "logfile/WzdBodyReader.h"

#include "logfile/BinaryCursor.h"
#include "logfile/ImpossibleTime.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdRefusal.h"
#include "logfile/WzdTexts.h"
#include "model/ChannelMask.h"
#include "model/DateTime.h"
#include "model/RecordKinds.h"

#include <algorithm>
#include <type_traits>

namespace logfile::wzd {

namespace {

// harmonics() reads whole orders as one run of floats straight into these structs, so padding or
// another member would put values in the wrong place.
static_assert(sizeof(ArmMaxMedMin) == 6 * sizeof(float), "an order is six floats in file order");

void statusWord(BodyContext& c, std::uint32_t& target)
{
    // Entries from before version 4.0 hold no status word: nothing is read and the target keeps
    // its value.
    if (c.version >= 40)
        target = c.in.u32();
}

// A status word of a position without a value lands in a slot the record may not count. The
// array is made to count every slot that holds a word, so that copies and the other file
// format keep what saving as wzd again writes; zero words beyond the count change nothing.
template<std::size_t N> void countStatusWords(bounded_array<std::uint32_t, N>& words)
{
    // Searches down from the last slot, so the first word found sets the size. With a size of 1
    // and words in slots 0 and 4, slot is 5 at the hit and the array is resized to 5.
    for (std::uint32_t slot = N; slot > words.size(); --slot)
        if (words[slot - 1] != 0) {
            words.resize(slot);
            return;
        }
}

bool isEnergy(std::uint8_t tag)
{
    return tag == 119 || tag == 56 || tag == 118 || tag == 30 || tag == 31;
}

// Positions in the file (i) and slots in the record (k) run separately: values are packed, and the
// mask tells whose they are. With only positions 0 and 2 present, the mask is 0x05 and the values
// sit in slots 0 and 1.
void perChannel(BodyContext& c, Medida& r, std::uint32_t limit, bool energyFix)
{
    BinaryCursor& in = c.in;
    const std::uint32_t n = countWithin(in, limit, Excess::Channels);
    unsigned k = 0;
    for (unsigned i = 0; i < n; ++i) {
        const bool present = in.u8() != 0;
        SetChannelBit(r.channelMask, i, present);
        // k moves on only with a value, so the word of an absent position goes to the slot of the
        // next value, whose own word then replaces it. Only after the last value does such a word
        // remain.
        statusWord(c, r.statusFlags[k]);
        if (!present)
            continue;
        r.minValues[k] = in.f32();
        r.maxValues[k] = in.f32();
        r.avgValues[k] = in.f32();
        // Version 2.0 stored some energies in the maximum where the average belongs.
        if (energyFix && r.minValues[k] == 0 && r.avgValues[k] == 0)
            std::swap(r.maxValues[k], r.avgValues[k]);
        ++k;
    }
    r.holdSlots(static_cast<std::int32_t>(k));
    countStatusWords(r.statusFlags);
}

// Packs values as perChannel does, except that two instruments need their own mapping: the
// recorder for the mask bits, the clamp meter for the slots.
void periodValues(BodyContext& c, Medida& r)
{
    BinaryCursor& in = c.in;
    const std::uint32_t n = countWithin(in, kMaxChannels, Excess::Channels);
    unsigned k = 0;
    unsigned slots = 0; // past the highest slot filled
    for (unsigned q = 0; q < n; ++q) {
        const bool present = in.u8() != 0;
        statusWord(c, r.statusFlags[k]);
        if (c.instrumentType != Instrument::Recorder6250)
            SetChannelBit(r.channelMask, q, present);
        else if (q == 1) // the recorder's second position is its channel 3
            SetChannelBit(r.channelMask, 3, present);
        else if (q != 3)
            SetChannelBit(r.channelMask, q, present);
        if (present) {
            // The clamp meter's current has slot 1 whatever came before it. If the voltage is
            // missing, slot 0 holds -666 while k is still 0, and storing the current at k would
            // overwrite that mark.
            const unsigned slot = (c.instrumentType == Instrument::ClampMeter582 && q == 4) ? 1 : k;
            r.minValues[slot] = in.f32();
            r.maxValues[slot] = in.f32();
            r.avgValues[slot] = in.f32();
            // k alone would count too few: with the voltage missing and only the current present,
            // k ends at 1 but two slots are filled.
            slots = std::max(slots, slot + 1);
            ++k;
        } else if (c.instrumentType == Instrument::ClampMeter582 && (q == 0 || q == 4)) {
            // The clamp meter's voltage and current always show; -666 marks a missing value.
            SetChannelBit(r.channelMask, q, true);
            const unsigned slot = q == 0 ? 0 : 1;
            r.maxValues[slot] = r.avgValues[slot] = r.minValues[slot] = -666;
            slots = std::max(slots, slot + 1);
        }
    }
    r.holdSlots(static_cast<std::int32_t>(slots));
    countStatusWords(r.statusFlags);
}

void singleValue(BodyContext& c, UnbalanceVn& r)
{
    BinaryCursor& in = c.in;
    const std::uint32_t n = countWithin(in, kMaxChannels, Excess::Channels);
    const std::uint8_t present = in.u8();
    statusWord(c, r.status);
    // Only a byte of exactly 1 marks a value here, whereas the per-channel bodies take any byte
    // but 0.
    if (present == 1) {
        r.minValue = in.f32();
        r.maxValue = in.f32();
        r.avgValue = in.f32();
    }
    // Further positions were never written by this program; their three bytes are dropped.
    for (std::uint32_t i = 1; i < n; ++i)
        if (in.u8() == 1)
            in.skip(3);
}

void flicker(BodyContext& c, Pst& r)
{
    BinaryCursor& in = c.in;
    const std::uint32_t n = countWithin(in, kMaxChannels, Excess::Channels);
    // This recorder and wiring keep the first position only. The others are still read, to move
    // the cursor past them, and their values dropped.
    const bool firstOnly = c.instrumentType == Instrument::Recorder6250 && c.wiring == 2;
    r.values.resize(firstOnly ? 1 : n);
    for (unsigned i = 0; i < n; ++i) {
        const bool present = in.u8() != 0;
        if (!firstOnly || i == 0)
            SetChannelBit(r.channelMask, i, present);
        // Words and values are indexed by position here, not packed into slots, so an absent
        // position keeps its own place.
        statusWord(c, r.statusFlags[i]);
        if (!present)
            continue;
        const float value = in.f32();
        if (!firstOnly || i == 0)
            r.values[i] = value;
    }
    countStatusWords(r.statusFlags);
}

// Orders are stored under the channel's position, without packing, so a channel that is absent
// leaves its array untouched.
void harmonics(BodyContext& c, VHarm& r)
{
    BinaryCursor& in = c.in;
    r.flag = in.u8();
    const std::uint32_t n = countWithin(in, kMaxHarmonicChannels, Excess::Channels);
    for (unsigned i = 0; i < n; ++i) {
        const bool present = in.u8() != 0;
        statusWord(c, r.statusFlags[i]);
        if (!present)
            continue;
        SetChannelBit(r.channelMask, i, true);
        const std::uint32_t m = countWithin(in, kMaxOrders, Excess::Orders);
        r.orders[i].resize(m);
        // Six floats an order: 50 orders are read as 300 floats in one go.
        in.readArray(reinterpret_cast<float*>(r.orders[i].data()), std::size_t { m } * 6);
    }
    countStatusWords(r.statusFlags);
}

void transient(BodyContext& c, Transitorio& r)
{
    BinaryCursor& in = c.in;
    r.extra2 = in.f64();
    const std::uint32_t n = countWithin(in, kMaxChannels, Excess::Channels);
    for (unsigned i = 0; i < n; ++i) {
        if (in.u8() != 1)
            continue;
        // The bit and the samples both go by position, so the array of channel i is found without
        // counting mask bits.
        SetChannelBit(r.channelMask, i, true);
        const std::uint32_t m = countWithin(in, kMaxTransientSamples, Excess::Samples);
        r.samples[i].resize(m);
        in.readArray(r.samples[i].data(), m);
    }
}

// A vector with no fixed limit on its length. The count goes through requireItems before the
// resize, so that a damaged count is not simply taken as a size to allocate.
void floatVector(BinaryCursor& in, std::vector<float>& values)
{
    const std::uint32_t m = in.u32();
    in.requireItems(m, sizeof(float));
    values.resize(m);
    in.readArray(values.data(), m);
}

void profile(BodyContext& c, PerfilRMS& r)
{
    BinaryCursor& in = c.in;
    r.sampleInterval = in.f64();
    r.hasValues = in.u8();
    r.hasAverages = in.u8();
    r.hasMinima = in.u8();
    if (c.version >= 40)
        in.readArray(r.statusFlags.data(), 8);
    else
        for (int i = 0; i < 4; ++i)
            r.statusFlags[i] = 0;
    const std::uint32_t n = countWithin(in, kMaxChannels, Excess::Channels);
    for (unsigned i = 0; i < n; ++i) {
        if (in.u8() == 0)
            continue;
        // The flags hold for the whole entry, not for one channel: every present channel has the
        // same sets, in the order maxima, averages, minima. The order of both arrays must stay
        // that of the file.
        const std::uint8_t flags[] = { r.hasValues, r.hasAverages, r.hasMinima };
        std::vector<float>* sets[] = { &r.maxima[i], &r.averages[i], &r.minima[i] };
        for (int s = 0; s < 3; ++s) {
            if (!flags[s])
                continue;
            // Set only when a set of values follows, so a channel marked present in an entry with
            // no flagged sets stays out of the mask.
            SetChannelBit(r.profileMask, i, true);
            floatVector(in, *sets[s]);
        }
    }
}

template<std::size_t N> void trace(BinaryCursor& in, bounded_array<float, N>& values)
{
    const std::uint32_t m = countWithin(in, N, Excess::TracePoints);
    values.resize(m);
    in.readArray(values.data(), m);
}

void inrush(BodyContext& c, InrushCurrent& r)
{
    BinaryCursor& in = c.in;
    r.extra1 = in.i32();
    r.extra3 = in.i32();
    r.extra4 = in.f32();
    r.byte2 = in.u8();
    r.byte1 = in.u8();
    r.extra5 = in.f32();
    r.extra6 = in.i32();
    r.statusFlags.resize(8);
    if (c.version >= 40)
        in.readArray(r.statusFlags.data(), 8);
    else
        for (auto& word : r.statusFlags)
            word = 0;
    // The flags are crossed: byte2, which comes first in the file, announces trace1, and byte1
    // announces trace2.
    if (r.byte2)
        trace(in, r.trace1);
    if (r.byte1)
        trace(in, r.trace2);
}

void waveEvent(BodyContext& c, EventoVelka& r)
{
    BinaryCursor& in = c.in;
    const std::uint32_t channels = in.u32();
    // Held in 64 bits so that the product of two 32-bit counts below cannot wrap round and slip
    // under the limit.
    const std::uint64_t cycles = in.u32();
    const std::uint64_t perCycle = in.u32();
    if (channels > kMaxChannels)
        throw ExcessError(Excess::Channels, channels, kMaxChannels);
    if (perCycle == 0)
        throw ExcessError(Excess::EmptyCycles, perCycle);
    const std::uint64_t samples = cycles * perCycle;
    if (samples > kMaxWaveEventSamples)
        throw ExcessError(Excess::Samples, samples, kMaxWaveEventSamples);
    // The time axis counts as one more column beside the channels: 10 cycles of 128 samples with 3
    // channels are 1280 x 4 = 5120 doubles. They are asked for together, before any array is
    // sized.
    in.requireItems(samples * (channels + 1), sizeof(double));
    const auto n = static_cast<std::uint32_t>(samples);
    r.timeAxis.resize(n);
    in.readArray(r.timeAxis.data(), n);
    r.waves.resize(8);
    // All eight waves get the length of the time axis, but only those the file holds are read.
    for (unsigned ch = 0; ch < 8; ++ch) {
        r.waves[ch].samples.resize(n);
        if (ch < channels)
            in.readArray(r.waves[ch].samples.data(), n);
    }
    const std::uint32_t q = in.u32();
    const std::uint32_t infoChannels = countWithin(in, kMaxChannels, Excess::Channels);
    // Each cycle takes one double and four 16-bit numbers a channel, so 8 channels make 8 + 64 =
    // 72 bytes. The doubles of all cycles come first, then the numbers cycle by cycle.
    in.requireItems(q, sizeof(double) + infoChannels * 4 * sizeof(std::int16_t));
    r.cycleValues.resize(q);
    r.cycleInfo.resize(q);
    in.readArray(r.cycleValues.data(), q);
    for (std::uint32_t k = 0; k < q; ++k)
        for (unsigned ch = 0; ch < infoChannels; ++ch)
            in.readArray(r.cycleInfo[k].values[ch].data(), 4);
}

void spectrum(BodyContext& c, Espectro& r)
{
    BinaryCursor& in = c.in;
    const std::uint32_t n = countWithin(in, kMaxChannels, Excess::Channels);
    for (unsigned i = 0; i < n; ++i) {
        if (in.u8() == 0)
            continue;
        SetChannelBit(r.channelMask, i, true);
        const std::uint32_t m = countWithin(in, kMaxOrders, Excess::Orders);
        r.spectra[i].resize(m);
        in.readArray(r.spectra[i].data(), m);
    }
}

// The body of the record's class (bodyFamilyOfClass), as the writer chose it.
template<class T> void readBody(BodyContext& c, T& r)
{
    constexpr BodyFamily family = bodyFamilyOfClass<T>();
    // The version is ten times its text, so 20 is 2.0. The tag must be tested at run time, because
    // classes of this family include kinds that are no energies.
    if constexpr (family == BodyFamily::PerChannel)
        perChannel(c, r, kMaxChannels, c.version == 20 && isEnergy(r.kindTag));
    else if constexpr (family == BodyFamily::PeriodValues)
        periodValues(c, r);
    else if constexpr (family == BodyFamily::FourChannel)
        perChannel(c, r, kMaxHarmonicChannels, false);
    else if constexpr (family == BodyFamily::SingleValue)
        singleValue(c, r);
    else if constexpr (family == BodyFamily::Flicker)
        flicker(c, r);
    else if constexpr (family == BodyFamily::Harmonics)
        harmonics(c, r);
    else if constexpr (family == BodyFamily::Spectrum)
        spectrum(c, r);
    else if constexpr (family == BodyFamily::Interruption) {
        r.duration = c.in.f64();
        // Before version 4.0 an entry without measurements named no channel.
        if (r.kindTag != SinMedidas::KindTag || c.version >= 40)
            r.channel = c.in.u8();
    } else if constexpr (family == BodyFamily::DipSwell) {
        r.duration = c.in.f64();
        r.extremeValue = c.in.f32();
        r.channel = c.in.u8();
    } else if constexpr (family == BodyFamily::RapidChange) {
        r.value = c.in.f32();
        r.channel = c.in.u8();
    } else if constexpr (family == BodyFamily::Transient)
        transient(c, r);
    else if constexpr (family == BodyFamily::RmsProfile)
        profile(c, r);
    else if constexpr (family == BodyFamily::Inrush)
        inrush(c, r);
    else if constexpr (family == BodyFamily::WaveEvent)
        waveEvent(c, r);
    else if constexpr (family == BodyFamily::None) // no body of this class was ever written
        throw ExcessError(Excess::UnwrittenKind, r.kindTag);
    else if constexpr (family == BodyFamily::TimeOnly || family == BodyFamily::Identification ||
        family == BodyFamily::Screen) {
        // Read by the entry loop, which makes no record of its own class of them.
    } else
        static_assert(kWithoutBranch<family>, "a wzd body without its reader");
}

} // namespace

// Picks the constructor at compile time, trying the longest argument list first, so that a class
// with several constructors gets everything the reader knows. Waveform is named separately because
// it takes the wiring before the instrument type.
RecordPtr constructForEntry(RecordArena& arena, std::uint8_t tag, Instrument type, unsigned wiring)
{
    return withRecordType(tag, [&]<class T>() -> RecordPtr {
        TypedRecordPtr<T> record;
        if constexpr (std::is_same_v<T, Waveform>)
            record = arena.New<T>(wiring, type, true, true);
        else if constexpr (std::is_constructible_v<T, Instrument, unsigned, bool, bool>)
            record = arena.New<T>(type, wiring, true, true);
        else if constexpr (std::is_constructible_v<T, Instrument, unsigned>)
            record = arena.New<T>(type, wiring);
        else if constexpr (std::is_constructible_v<T, unsigned>)
            record = arena.New<T>(wiring);
        else
            record = arena.New<T>();
        return RecordPtr(record.release());
    });
}

// Takes the cursor at the time stamp. The stamp is checked before the body is read, so an
// impossible one leaves the record without a body. The cast relies on kindTag naming the record's
// real class, as it does for one from constructForEntry.
void readRecordBody(BodyContext& c, Base& record)
{
    record.time = c.in.f64();
    if (!IsRecordTime(record.time))
        throw ImpossibleTimeError(TimedEntry::Record, record.time);
    withRecordType(record.kindTag, [&]<class T>() { readBody(c, static_cast<T&>(record)); });
}

// Expects the time stamp to be read already, unlike readRecordBody. The body is decoded in full
// into a scratch record, since its length is known only by following its counts.
void skipHarmonicsBody(BodyContext& c)
{
    VHarm scratch;
    harmonics(c, scratch);
}

} // namespace logfile::wzd
