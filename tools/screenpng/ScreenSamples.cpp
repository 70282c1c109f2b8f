/*
 * Builds synthetic saved-screen records in memory, byte by byte at fixed offsets, so that drawing
 * can be checked without a real instrument. A layout function starts from the shared header, fills
 * one kind of screen with plausible readings and returns the builder, which the list of samples
 * may patch before copying the bytes out under a name. Later writes win over earlier ones, so
 * patches must follow the layout they change. The image tool turns the names into file names, so
 * two equal names would overwrite each other's output.
 */
#include "tools/screenpng/ScreenSamples.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace draw::samples {

// Keeps the low eight bits of the value, so 258 is stored as 2. An offset past the end of the
// record throws std::out_of_range, and since the other writers end up here, they are bounded the
// same way.
ScreenRecordBuilder& ScreenRecordBuilder::U8(std::size_t offset, unsigned value)
{
    record_.at(offset) = std::uint8_t(value);
    return *this;
}

// Low byte first, whatever the host's byte order: 23012 is 0x59E4 and is stored as E4, 59. Bits
// above the sixteenth are dropped.
ScreenRecordBuilder& ScreenRecordBuilder::U16(std::size_t offset, unsigned value)
{
    U8(offset, value & 0xFF);
    return U8(offset + 1, (value >> 8) & 0xFF);
}

ScreenRecordBuilder& ScreenRecordBuilder::U32(std::size_t offset, std::uint32_t value)
{
    U16(offset, value & 0xFFFF);
    return U16(offset + 2, value >> 16);
}

// Writes the characters alone, with no terminator and no padding. A text ends at a zero only
// because the record starts zeroed, so a shorter text over a longer one would keep the old tail.
ScreenRecordBuilder& ScreenRecordBuilder::Text(std::size_t offset, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        U8(offset + i, static_cast<unsigned char>(text[i]));
    return *this;
}

ScreenRecordBuilder& ScreenRecordBuilder::Bytes(
    std::size_t offset, const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        U8(offset + i, data[i]);
    return *this;
}

// The sine is subtracted because rows count downwards, so a positive half wave gets smaller
// values. With 240 samples, middle 60, amplitude 40 and 6 periods, one period takes 40 samples and
// sample 10 is 60 - 40 = 20. Middle minus amplitude must not fall below 0, nor their sum exceed
// 255, or the byte wraps.
ScreenRecordBuilder& ScreenRecordBuilder::Wave(std::size_t offset, std::size_t count, double middle,
    double amplitude, double periods, double phase)
{
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * periods * double(i) / double(count) + phase;
        U8(offset + i, unsigned(std::lround(middle - amplitude * std::sin(angle))));
    }
    return *this;
}

ScreenRecordBuilder Header(int kind, int state, int topology, int variant)
{
    ScreenRecordBuilder b;
    b.I16(field::State, state)
        .I16(field::Topology, topology)
        .I16(field::Kind, kind)
        .I16(field::Variant, variant);
    b.U8(field::Recording, 1).I16(field::Battery, 3);
    // The same numbers as the text 07.03.09 08:05:30 in Trend, with the date part in reverse
    // order. Offset 40 is the minute, which LoggerImageScreens changes.
    b.U8(36, 9).U8(37, 3).U8(38, 7).U8(39, 8).U8(40, 5).U8(41, 30);
    return b;
}

namespace {

// A third of a turn, the shift between neighbouring phases of a three-phase system.
constexpr double kPhaseShift = 2 * std::numbers::pi / 3;

// Copies the record out of the builder, so a builder patched afterwards leaves the finished sample
// as it was.
ScreenSample Sample(std::string name, const ScreenRecordBuilder& b)
{
    return { std::move(name), b.Record() };
}

// Readings are scaled integers, each followed by a byte that fits its number of decimals: 23012
// with 2 stands before Vrms as 230.12, and 4998 with 2 as 49.98. A patch of a reading has to keep
// to that scale.
ScreenRecordBuilder VahMeter(int topology, bool usNames)
{
    auto b = Header(2, 5, topology, 0);
    b.Text(14, "Meter").U8(13, usNames ? 1 : 0);
    b.U16(48, 23012).U8(50, 2).U16(68, 22987).U8(70, 2).U16(76, 23104).U8(78, 2);
    b.U16(58, 1254).U8(60, 2).U16(72, 987).U8(74, 2).U16(80, 1102).U8(82, 2);
    b.Text(51, "Vrms").Text(61, "Arms");
    b.U16(84, 153).U8(86, 2).Text(87, "A");
    b.U16(94, 4998).U8(96, 2);
    return b;
}

ScreenRecordBuilder VahChannel(int variant)
{
    auto b = Header(2, 5, 0, variant);
    b.Text(14, "Meter L2");
    // Three readings share one scale byte and one unit; the first lies between the other two.
    b.U16(48, 2301).U16(50, 2254).U16(52, 2398).U8(54, 1).Text(55, "V");
    b.U16(62, 1254).U16(64, 1010).U16(66, 1632).U8(68, 2).Text(69, "A");
    b.Text(76, "Hz").U16(82, 5001).U16(84, 4990).U16(86, 5012).U8(88, 2).Text(89, "Hz");
    return b;
}

// The rows add up to the totals at 48 and 54: 512 + 498 + 510 = 1520 and 577 + 560 + 596 = 1733.
// Change a row and its total together to keep the picture consistent.
ScreenRecordBuilder PowerTable(int mode, int topology)
{
    auto b = Header(3, 5, topology, 0);
    b.Text(14, "Power").I16(164, mode);
    b.I16(48, 1520).U8(50, 1).U16(54, 1733).U8(56, 1).I16(60, -345).U8(62, 1).U8(71, 1).U8(73, 1);
    b.U32(74, 0x04030201); // 1 day, 2 hours, 3 minutes, 4 seconds
    b.Text(81, "kW").Text(91, "kVA").Text(104, "kvar");
    b.I16(78, 512).U8(80, 1).I16(112, 498).U8(114, 1).I16(146, 510).U8(148, 1);
    b.U16(88, 577).U8(90, 1).U16(122, 560).U8(124, 1).U16(150, 596).U8(152, 1);
    b.I16(98, -115).U8(100, 1).I16(132, 98).U8(134, 1).I16(154, -132).U8(156, 1);
    b.I16(102, 1).I16(136, 2).I16(158, 1).U8(160, 1);
    return b;
}

ScreenRecordBuilder PowerSingle(int mode, int topology, int variant)
{
    auto b = Header(3, 5, topology, variant);
    b.Text(14, "Power").I16(164, mode);
    b.I16(48, 512).I16(50, 488).I16(52, 533).U8(54, 1).Text(55, "kW");
    b.U16(62, 577).U16(64, 540).U16(66, 601).U8(68, 1).Text(69, "kVA");
    b.Text(76, "Q").Text(66, "").I16(82, -115).I16(84, -160).I16(86, 40).U8(88, 1).Text(89, "kvar");
    b.U8(104, 1).I16(96, 1).I16(98, 2).I16(100, 1);
    return b;
}

ScreenRecordBuilder PowerEnergyDelta(int mode)
{
    auto b = Header(3, 5, 1, 0);
    b.Text(14, "Energy").I16(164, mode);
    b.I16(112, 1234).U8(114, 1).U16(122, 1402).U8(124, 1).I16(132, -321).U8(134, 1);
    b.Text(115, "kWh").Text(125, "kVAh").Text(138, "kvarh");
    b.I16(48, 2468).U8(50, 1).U16(54, 2804).U8(56, 1).I16(98, -642).U8(100, 1);
    b.Text(81, "kWh").Text(91, "kVAh").Text(104, "kvarh");
    b.Text(66, "Q").U32(74, 0x00000500);
    return b;
}

// Kinds 2 and 3 keep their trend fields at the same offsets; harmonics six bytes later.
ScreenRecordBuilder Trend(int kind, int topology, bool cursor, int count)
{
    // Added to the offsets of the common block, so that one list of writes serves the three kinds.
    const std::size_t s = kind == 5 ? 6 : 0;
    auto b = Header(kind, 4, topology, kind == 3 ? 0 : 1);
    b.Text(14, "Trend").U8(12, 1);
    if (kind == 5)
        b.Text(48, "THD").Text(666, "V1").Text(684, "A").Text(70, "A1");
    else
        b.Text(64, kind == 2 ? "Arms" : "Q").Text(672, kind == 2 ? "A" : "Q");
    if (kind == 2)
        b.I16(690, 1);
    // The calls need not follow the offsets, since each writes bytes of its own.
    b.I16(48 + s, 2301)
        .U8(55 + s, 1)
        .I16(50 + s, 2251)
        .I16(52 + s, 2389)
        .U8(54 + s, 1)
        .Text(56 + s, "V");
    b.I16(70 + s, 1254)
        .U8(77 + s, 2)
        .I16(72 + s, 1010)
        .I16(74 + s, 32767)
        .U8(76 + s, 2)
        .Text(78 + s, "A");
    b.U8(86 + s, 0).U8(87 + s, 1).U8(88 + s, 2).U8(89 + s, 3).Text(90 + s, "07.03.09 08:05:30");
    // The count is only what the record claims. Both curves below have 240 samples whatever it
    // says, so 180 leaves some unused and 1000 promises more than there are.
    b.I16(116 + s, count);
    // The curves lie end to end: 118 + 240 = 358 and 358 + 240 = 598, where the next fields begin.
    // A longer curve would be overwritten by what follows.
    b.Wave(118 + s, 240, 37, 30, 2.5);
    b.Wave(358 + s, 240, 40, 28, 1.5, 1.0);
    b.I16(598 + s, 0).I16(600 + s, 239).I16(602 + s, 100).I16(604 + s, 150);
    b.U8(606 + s, cursor ? 1 : 0).U8(607 + s, 1).I16(608 + s, 180).I16(610 + s, 60);
    b.Text(612 + s, "08:00").Text(628 + s, "08:30").Text(644 + s, "09:00");
    // These two blocks of limits move by twelve bytes for kind 5, not by the six of s, which is
    // why they have offsets of their own.
    const std::size_t upper = kind == 5 ? 672 : 660, lower = kind == 5 ? 690 : 678;
    b.I16(upper, 2000).I16(upper + 2, 2500).U8(upper + 4, 0).Text(upper + 5, "V");
    b.I16(lower, 0).I16(lower + 2, 20).U8(lower + 4, 0).Text(lower + 5, "A");
    return b;
}

ScreenRecordBuilder HarmonicBars(
    int bars, bool cursor, int cursorHarmonic, std::string_view quantity)
{
    auto b = Header(5, 5, 0, 1);
    b.Text(14, "Harmonics").U8(11, 0);
    b.I16(48, 312).U8(50, 1).Text(52, "V1").I16(58, 2287).U8(60, 1).Text(61, "V");
    b.Text(68, "Hz").I16(74, 5000).U8(76, 2);
    b.I16(84, cursorHarmonic).U32(86, 25000).U8(90, 1).I16(92, 45).U8(94, 1).Text(95, "V");
    b.I16(102, 196).U8(104, 2);
    b.I16(120, bars);
    // Byte n belongs to harmonic n + 1. The first is 120 high, the other odd ones shrink by
    // integer division and the even ones are 0: n = 2 gives 60 / 3 + 2 = 22, n = 4 gives 60 / 5 +
    // 2 = 14. Only 50 are written, even if the count stored above is larger.
    for (int n = 0; n < 50; ++n)
        b.U8(122 + std::size_t(n), n == 0 ? 120 : (n % 2 == 0 ? 60 / (n + 1) + 2 : 0));
    b.U8(173, cursor ? 1 : 0).Text(176, quantity).I16(182, 5).I16(184, 10);
    return b;
}

ScreenRecordBuilder EventProfile(int trigger, int count)
{
    auto b = Header(4, 4, 0, 0);
    b.Text(14, "Events").Text(46, "Dip L1").U16(64, 100).U16(66, 100).U8(68, 1);
    b.U8(70, 60).U8(71, 100).U8(72, 20).Text(73, "U rms");
    b.Text(100, "of").U16(104, 3).U16(106, 12).U8(109, 14).U8(110, 2).U8(111, 9);
    b.Text(112, "-100ms").Text(128, "0").Text(144, "+100ms");
    b.U16(160, 90).U16(162, 110).Text(164, "%").Text(172, "ms").Text(175, "120");
    b.I16(202, count);
    b.Wave(204, 240, 60, 40, 6);
    // Replaces columns 90 to 149 of the curve just written by a flatter one between 45 and 75, so
    // it must come after the wave. A negative term becomes a huge unsigned number, but the sum
    // wraps back: 60 plus -15 gives 45.
    for (std::size_t i = 90; i < 150; ++i)
        b.U8(204 + i, 60 + unsigned(std::lround(15 * std::sin(double(i) / 3))));
    b.Wave(444, 240, 70, 10, 1);
    b.I16(684, trigger);
    return b;
}

ScreenRecordBuilder WaveAll(int kind, int state, int topology, int count)
{
    auto b = Header(kind, state, topology, 0);
    b.Text(14, "Scope").I16(50, count);
    // Three curves of 70 samples start at 52, 122 and 192, then three more at 262, 332 and 402,
    // with no gaps. Each phase lags the one before by a third of a turn, and the second set lags
    // the first by another 0.5 radians.
    for (std::size_t p = 0; p < 3; ++p) {
        b.Wave(52 + 70 * p, 70, 40, 35, 1, -kPhaseShift * double(p));
        b.Wave(262 + 70 * p, 70, 40, 20, 1, -kPhaseShift * double(p) - 0.5);
    }
    b.U16(562, 5001).U8(564, 2);
    b.I16(566, -400).I16(568, 400).U8(570, 0).Text(571, "V");
    b.I16(578, -50).I16(580, 50).U8(582, 1).Text(583, "A");
    return b;
}

// The field at 60 depends on the cursor: 1520 with scale 2 when it is on, -312 with scale 1 when
// it is off, the case the sample names call an angle.
ScreenRecordBuilder WaveChannel(int variant, bool cursor, int count)
{
    auto b = Header(6, 5, 0, variant);
    b.Text(14, "Scope")
        .I16(50, 3251)
        .U8(52, 1)
        .Text(53, "V")
        .I16(60, cursor ? 1520 : -312)
        .U8(62, cursor ? 2 : 1);
    b.Text(63, "A").I16(70, variant == 4 ? 0 : 1).I16(72, count);
    b.Wave(74, 240, 40, 36, 3);
    b.Wave(314, 240, 40, 24, 3, -0.4);
    b.U8(554, cursor ? 1 : 0).I16(556, 100);
    b.U16(562, 5001).U8(564, 2);
    b.I16(566, -400).I16(568, 400).U8(570, 0).Text(571, "V");
    b.I16(578, -50).I16(580, 50).U8(582, 1).Text(583, "A");
    return b;
}

} // namespace

std::vector<ScreenSample> GoldenSamples()
{
    std::vector<ScreenSample> out;

    auto titleOnly = Header(0, 3, 0, 0);
    // The length is given because the text holds bytes outside ASCII: five plain characters and
    // four escaped ones make 9.
    titleOnly.Text(14, std::string_view("Note \x1A\xE1\x4E\xE2", 9)).I16(34, 2);
    out.push_back(Sample("title-only-blue", titleOnly));

    auto bar = Header(1, 1, 0, 0);
    bar.Text(14, "Status").I16(34, 0);
    out.push_back(Sample("title-only-bar-battery0", bar));

    out.push_back(Sample("meter-vah-wye", VahMeter(0, false)));
    out.push_back(Sample("meter-vah-split", VahMeter(3, false)));
    auto delta = VahMeter(1, true);
    // Overload cases put the largest value of the field's type in place of a reading: 65535 in
    // unsigned fields, 32767 in signed ones.
    delta.U16(68, 65535).U8(12, 1).U8(11, 0);
    out.push_back(Sample("meter-vah-delta-us-ol", delta));
    auto single = VahMeter(2, false);
    single.U16(94, 65535).I16(34, 9);
    out.push_back(Sample("meter-vah-single-phase", single));
    out.push_back(Sample("meter-vah-channel", VahChannel(2)));

    auto total = PowerTable(0, 0);
    total.I16(48, 32767);
    out.push_back(Sample("meter-power-table-ol", total));
    out.push_back(Sample("meter-power-table-energy", PowerTable(2, 0)));
    out.push_back(Sample("meter-power-table-delta", PowerTable(0, 1)));
    out.push_back(Sample("meter-power-single", PowerSingle(0, 0, 1)));
    out.push_back(Sample("meter-power-mode1", PowerSingle(1, 0, 0)));
    out.push_back(Sample("meter-power-energy-delta", PowerEnergyDelta(2)));
    auto hidden = PowerEnergyDelta(3);
    hidden.I16(162, 2).I16(96, 2);
    out.push_back(Sample("meter-power-energy-delta-third-hidden", hidden));

    out.push_back(Sample("trend-vah-cursor", Trend(2, 0, true, 240)));
    out.push_back(Sample("trend-power-delta", Trend(3, 1, false, 180)));
    out.push_back(Sample("trend-harmonics-current", Trend(5, 0, true, 240)));
    auto clamped = Trend(2, 3, false, 1000);
    // Puts two of the four column positions outside 0 to 239, one on each side, besides the count
    // of 1000.
    clamped.I16(598, -5).I16(604, 400);
    out.push_back(Sample("trend-count-clamped", clamped));

    out.push_back(Sample("harmonics-bars-cursor", HarmonicBars(50, true, 9, "V")));
    // Both the 200 bars and the cursor on harmonic 60 go beyond the 50 bars stored.
    auto overflow = HarmonicBars(200, true, 60, "A");
    overflow.U8(174, 1).I16(46, 4);
    out.push_back(Sample("harmonics-bars-clamped-overflow", overflow));

    auto wait = Header(4, 5, 0, 0);
    wait.Text(14, "Events").Text(46, "Dips and swells").U16(64, 100).U16(66, 100).U8(68, 1);
    wait.U16(90, 0).Text(92, "Events").Text(118, "Waiting for an event");
    out.push_back(Sample("events-wait", wait));
    out.push_back(Sample("events-profile", EventProfile(1, 240)));
    out.push_back(Sample("events-profile-trigger0-clamped", EventProfile(0, 500)));
    // Together with triggers 0 and 1 this covers both edges of the 240 columns.
    out.push_back(Sample("events-profile-trigger-right", EventProfile(238, 240)));

    out.push_back(Sample("wave-all-wye", WaveAll(6, 5, 0, 70)));
    // The all-phase wave layout also occurs under kinds 2 and 5, where states 1 and 2 take the
    // place of kind 6 with state 5.
    out.push_back(Sample("wave-all-split-from-kind2", WaveAll(2, 1, 3, 70)));
    auto waveDelta = WaveAll(5, 2, 4, 300);
    waveDelta.U8(13, 1).U16(562, 65535);
    out.push_back(Sample("wave-all-delta-us-clamped", waveDelta));
    out.push_back(Sample("wave-channel-cursor", WaveChannel(2, true, 240)));
    auto angle = WaveChannel(4, false, 240);
    angle.I16(60, 32767);
    out.push_back(Sample("wave-neutral-angle-ol", angle));
    out.push_back(Sample("wave-channel-angle", WaveChannel(1, false, 1000)));
    return out;
}

std::vector<RecordBytes> LoggerImageScreens(std::size_t count)
{
    const std::vector<ScreenSample> golden = GoldenSamples();
    std::vector<RecordBytes> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        RecordBytes r = golden[i % golden.size()].record;
        r[40] = std::uint8_t(i % 60); // minutes move on from screen to screen
        // Only this byte changes, without a carry into the next, and it wraps at 256. Screen 32
        // reuses sample 2, whose 23012 (E4, 59) becomes 04, 59, which is 22788.
        r[48] = std::uint8_t(r[48] + i);
        out.push_back(r);
    }
    return out;
}

} // namespace draw::samples
