/*
 * Checks what can be done with a record known through its base type: copying, deleting, finding
 * its cache family and naming its unit. The kind tag stored in the record selects the class for
 * these operations, so a tag must match the object's layout. Copies are compared field by field
 * because some layouts leave out or derive a value, and the constructor defaults are checked
 * because they show up in the fields a copy skips.
 */
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(RecordCopies, MedidaCopyKeepsValuesAndDropsStatusWords)
{
    Medida source(Instrument::AnalyserQ56, 2, true, true);
    // The object is built as a Medida but tagged as another kind of the same layout; the copy must
    // carry the tag along with the values.
    source.kindTag = PActiva::KindTag;
    source.time = 45000.25;
    source.maxValues[1] = 3.5f;
    source.minValues[3] = -1.0f;
    for (std::size_t i = 0; i < 8; ++i)
        source.statusFlags[i] = 0x0E;
    source.statusFlags.resize(4);

    RecordPtr copy = CopyRecord(source);
    const auto& medida = static_cast<const Medida&>(*copy);
    EXPECT_EQ(medida.kindTag, PActiva::KindTag);
    EXPECT_EQ(medida.time, 45000.25);
    EXPECT_EQ(medida.channelMask, 0x99);
    EXPECT_EQ(medida.channelCount, 4);
    EXPECT_EQ(medida.maxValues.size(), 4u);
    EXPECT_EQ(medida.maxValues[1], 3.5f);
    EXPECT_EQ(medida.minValues[3], -1.0f);
    // The source count of 4 is not taken over either: the copy's status words keep their default
    // count of 8, all zero.
    EXPECT_EQ(medida.statusFlags.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(medida.statusFlags[i], 0u);
}

TEST(RecordCopies, TransientCopyDerivesExtra2AndCopiesOnlyPresentChannels)
{
    Transitorio source;
    source.extra1 = 640;
    // Deliberately different from extra1: the copy must get 640.0 there, computed from extra1, and
    // not this 12.0.
    source.extra2 = 12.0;
    source.channelMask = 0x02;
    source.sampleCount = 3;
    source.samples[1].resize(3);
    source.samples[1][2] = 7.0f;
    // Channel 0 is filled although its mask bit is clear, to show that the mask and not the
    // content decides what is copied.
    source.samples[0].resize(5);
    source.samples[0][0] = 9.0f;

    RecordPtr copy = CopyRecord(source);
    const auto& transient = static_cast<const Transitorio&>(*copy);
    EXPECT_EQ(transient.extra2, 640.0);
    EXPECT_EQ(transient.sampleCount, 3u);
    EXPECT_EQ(transient.samples[1].size(), 3u);
    EXPECT_EQ(transient.samples[1][2], 7.0f);
    EXPECT_EQ(transient.samples[0].size(), Transitorio::MaxSamples); // absent: default count
    EXPECT_EQ(transient.samples[0][0], 0.0f);
}

TEST(RecordCopies, HarmonicsFlickerInrushAndWaveEventsCopyEveryField)
{
    AHarm harmonics;
    harmonics.flag = 0;
    harmonics.orders[2].resize(5);
    harmonics.orders[2][4].minimum.phase = 30.0f;
    harmonics.statusFlags[3] = 0x08;
    RecordPtr harmonicsRecord = CopyRecord(harmonics);
    const auto& harmonicsCopy = static_cast<const VHarm&>(*harmonicsRecord);
    EXPECT_EQ(harmonicsCopy.flag, 0);
    EXPECT_EQ(harmonicsCopy.orders[2].size(), 5u);
    EXPECT_EQ(harmonicsCopy.orders[2][4].minimum.phase, 30.0f);
    EXPECT_EQ(harmonicsCopy.statusFlags[3], 0x08u); // only the Medida layout drops status
    EXPECT_EQ(harmonicsCopy.orders[0].size(), 0u);

    // 2 * 3 gives 6 samples and 4 gives the cycles, so sample 5 and cycle 3 below are the last
    // elements and a copy that stops early would be noticed.
    EventoVelka wave(2, 3, 4);
    wave.extra = 17;
    wave.waves[7].samples[5] = 1.5;
    wave.cycleInfo[3].values[7][3] = -2;
    RecordPtr waveCopy = CopyRecord(wave);
    const auto& waveEvent = static_cast<const EventoVelka&>(*waveCopy);
    EXPECT_EQ(waveEvent.extra, 17u);
    EXPECT_EQ(waveEvent.timeAxis.size(), 6u);
    EXPECT_EQ(waveEvent.waves.size(), 8u);
    EXPECT_EQ(waveEvent.waves[7].samples[5], 1.5);
    EXPECT_EQ(waveEvent.cycleValues.size(), 4u);
    EXPECT_EQ(waveEvent.cycleInfo[3].values[7][3], -2);
    // Different addresses prove that the samples were duplicated; with shared storage, freeing one
    // record would leave the other with dangling data.
    EXPECT_NE(waveEvent.waves[7].samples.data(), wave.waves[7].samples.data());
}

TEST(RecordCopies, ConstructorsSetTheirDefaults)
{
    const Swell swell;
    EXPECT_EQ(swell.kindTag, 'P');
    EXPECT_EQ(swell.duration, 0.0);
    EXPECT_EQ(swell.extremeValue, -1.0f);
    EXPECT_EQ(swell.extra2, -1);

    const AHarm harmonics;
    EXPECT_EQ(harmonics.kindTag, 93);
    EXPECT_EQ(harmonics.channelMask, 0);
    EXPECT_EQ(harmonics.flag, 1);
    for (const auto& channel : harmonics.orders)
        EXPECT_EQ(channel.size(), 0u);

    const DVV change;
    // Mask and count need not agree: one bit is set while the count is 4, so neither can be
    // derived from the other.
    EXPECT_EQ(change.channelMask, 0x01);
    EXPECT_EQ(change.channelCount, 4);

    const InrushCurrent inrush;
    EXPECT_EQ(inrush.extra1, -1);
    EXPECT_EQ(inrush.extra3, -1);
    EXPECT_EQ(inrush.trace1.size(), 240u);

    const Info info;
    EXPECT_EQ(info.programVersion, 4600u);
    EXPECT_EQ(std::string(info.serial.begin(), info.serial.end()), std::string(12, ' '));

    const Base mark;
    EXPECT_EQ(mark.kindTag, 'E');
}

TEST(RecordCopies, ProfileExtremesCoverTheStepsThatExist)
{
    PerfilRMS profile;
    profile.hasValues = 1;
    // Bit 2 marks channel 2 as present. The queries below take a channel and an inclusive range of
    // steps; a range running past the end is cut to the 4 steps that exist, so 1 to 100 looks at
    // -3, 8 and 2.
    profile.profileMask = 0x04;
    profile.maxima[2] = { -5.0f, -3.0f, 8.0f, 2.0f };
    profile.minima[2] = { 4.0f, 1.0f, 0.5f, 3.0f };
    EXPECT_EQ(profile.MaxValue(2, 0, 1), 0.0f); // starts from 0: negative maxima give 0
    EXPECT_EQ(profile.MaxValue(2, 1, 100), 8.0f);
    EXPECT_EQ(profile.MinValue(2, 0, 1), 1.0f);
    EXPECT_EQ(profile.MinValue(2, 3, 3), 3.0f);
    // The last step lies before the first, so no step is looked at and the starting value comes
    // back: infinity for a minimum, 0 for a maximum. Absent channels and profiles without values
    // answer the same way.
    EXPECT_EQ(profile.MinValue(2, 2, -1), INFINITY);
    EXPECT_EQ(profile.MaxValue(1, 0, 3), 0.0f); // absent channel
    EXPECT_EQ(profile.MinValue(1, 0, 3), INFINITY);
    profile.hasValues = 0;
    EXPECT_EQ(profile.MaxValue(2, 0, 3), 0.0f);
    EXPECT_EQ(profile.MinValue(2, 0, 3), INFINITY);
}

// Whatever kinds are added: a kind is cached in the family of its layout when the layout's
// description caches it, and time marks, screens, the instrument's identity and total demand
// distortion never are; a tag without a class belongs to no family.
TEST(RecordKinds, EveryTagBelongsToItsCacheFamily)
{
    const std::set<int> keptOut { Base::KindTag, MapaDeBits::KindTag, Info::KindTag, TDD::KindTag };
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int tag = 0; tag < 256; ++tag) {
        const auto t = static_cast<std::uint8_t>(tag);
        const bool cached =
            RecordKindExists(t) && !keptOut.contains(tag) && LayoutFactsOf(t).cached;
        EXPECT_EQ(CacheFamilyOf(t), cached ? LayoutOf(t) : CacheFamily::None) << tag;
    }
    for (int tag : keptOut)
        EXPECT_EQ(CacheFamilyOf(static_cast<std::uint8_t>(tag)), CacheFamily::None) << tag;
}

TEST(RecordKinds, DeleteFreesOwnedStorageAndIgnoresTagsWithoutClass)
{
    // Leaks would be reported by the address sanitizer.
    for (Base* record : std::initializer_list<Base*> {
             new TDD(Instrument::AnalyserQ56, 0, true, true), new WFundIEEE(),
             new VoltTol(Instrument::AnalyserQ56, 0), new EventoVelka(4, 5, 6), new PerfilRMS() }) {
        // Gives the profile memory of its own, so that freeing the record without running its
        // destructor would show up as a leak. The tag is tested before the cast because the other
        // records have different layouts.
        if (auto* profile = record->kindTag == 'R' ? static_cast<PerfilRMS*>(record) : nullptr)
            profile->maxima[3].assign(100, 1.0f);
        DeleteRecord(record);
    }
    auto* bitmap = new MapaDeBits();
    bitmap->bytes.resize(1000);
    DeleteRecord(bitmap);
    DeleteRecord(nullptr);

    // Lives on the stack, so a DeleteRecord that freed it anyway would corrupt the heap. A copy of
    // such a record is a null pointer, which callers have to expect.
    Base orphan; // a tag without class: nothing to do, nothing freed
    for (int tag : { 4, 5, 200 }) {
        orphan.kindTag = static_cast<std::uint8_t>(tag);
        EXPECT_EQ(CopyRecord(orphan), nullptr);
        DeleteRecord(&orphan);
    }
}

TEST(RecordKinds, UnitTextsFollowTheClassAndItsBase)
{
    struct Case {
        Base* record;
        int position; // -1: the class unit text
        Instrument instrument;
        const char* expected;
    };
    // Some records stand in several rows, power in three of them. The set holds each pointer once,
    // so the final loop does not delete a record twice.
    std::set<Base*> owned;
    auto* power = new PActiva(Instrument::AnalyserQ56, 0);
    power->statusFlags[2] = 0x02;
    auto* frequency = new Frecuencia();
    frequency->status = 0x08;
    auto* measurement = new Medida(Instrument::AnalyserQ56, 0, true, true);
    measurement->statusFlags[5] = 0x04;
    auto* dip = new Dip();
    // Status bits add a mark to the unit: 0x02 gives (U), 0x04 gives (ƒ) and 0x08 gives (OL).
    // Power carries 0x02 at position 2, so the mark appears there but not in its class text, and
    // for AnalyserLogStore it is left out. The position can also change the unit itself, as Medida
    // gives V at 1 and A at 5.
    const Case cases[] = {
        { power, -1, Instrument::AnalyserQ56, "W" },
        { power, 2, Instrument::AnalyserQ56, "W (U)" },
        { power, 2, Instrument::AnalyserLogStore, "W" },
        { measurement, 1, Instrument::AnalyserQ56, "V" },
        { measurement, 5, Instrument::AnalyserQ56, "A (\u0192)" },
        { frequency, -1, Instrument::AnalyserQ56, " Hz (OL)" },
        { dip, 6, Instrument::AnalyserQ56, "A" },
        { new FactorPotencia(), -1, Instrument::AnalyserQ56, "W" }, // no own unit: the base's
        { new EnergyLossTotal(), -1, Instrument::AnalyserQ56, " W" },
        { new EnergyLossTotal(), 0, Instrument::AnalyserQ56, " Wh" },
        { new EReverse(), 0, Instrument::AnalyserQ56, " Wh" },
        { new ActLoadUnbalancePhase(), 0, Instrument::AnalyserQ56, " \u00BA" },
        { new KFactorW(), -1, Instrument::AnalyserQ56, "" },
        { new THD_SR(), 1, Instrument::AnalyserQ56, " %" },
        { new DVV(), -1, Instrument::AnalyserQ56, "%" },
        { new DVV(), 0, Instrument::AnalyserQ56, "V" },
        { new EfficiencyFactor(), 0, Instrument::AnalyserQ56, "" },
        { new Mains2(), 0, Instrument::AnalyserQ56, "%" },
        { new Mains2V3s(), -1, Instrument::AnalyserQ56, " V" },
        { new SequenceAneg(), -1, Instrument::AnalyserQ56, "A" },
        { new UnbPower_IEEE(), -1, Instrument::AnalyserQ56, "VA" },
        { new Frecuencia10s(), -1, Instrument::AnalyserQ56, " Hz" },
        { new HarmDist_IEEE(), 3, Instrument::AnalyserQ56, "VA" },
        { new EReactiva(), -1, Instrument::AnalyserQ56, "VARh" },
        { new VRT(), -1, Instrument::AnalyserQ56, " V" },
        { new InrushCurrent(), -1, Instrument::AnalyserQ56, "A" },
        { new RMSCurrent(), 99, Instrument::AnalyserQ56, "A" },
    };
    for (const auto& c : cases) {
        const std::string text = c.position < 0 ? UnitText(*c.record, c.instrument)
                                                : UnitText(*c.record, c.position, c.instrument);
        EXPECT_EQ(text, c.expected) << RecordClassName(c.record->kindTag) << " " << c.position;
    }
    for (const auto& c : cases)
        owned.insert(c.record);
    for (Base* record : owned)
        DeleteRecord(record);
}

TEST(RecordKinds, UnitTextOfAGappedMaskTakesTheSlotsMarks)
{
    // Channels 0, 3 and 5: channel 3 sits at slot 1, channel 5 at slot 2.
    Medida m;
    // The slot is a channel's rank among the set bits, and status words are stored by slot. The
    // channel number still decides between V and A.
    m.channelMask = 0b101001;
    m.holdSlots(3);
    m.statusFlags[1] = 0x02;
    // A decoy: looking up channel 3 by its number instead of its slot would find this word and add
    // (OL) instead of (U).
    m.statusFlags[3] = 0x08;
    EXPECT_EQ(UnitText(m, 3, 1, Instrument::AnalyserQ56), "V (U)");
    EXPECT_EQ(UnitText(m, 5, 2, Instrument::AnalyserQ56), "A");
    // Channel 5 with slot 1 is a mismatched pair on purpose: the unit follows the channel and the
    // mark follows the slot.
    EXPECT_EQ(UnitText(m, 5, 1, Instrument::AnalyserQ56), "A (U)");
    // Another class's routine over this record's words.
    EXPECT_EQ(UnitTextOf(119, false, m, 3, 1, Instrument::AnalyserQ56), "Wh (U)");
    // The second argument suppresses the marks, so the same status word that gave (U) above has no
    // effect here.
    EXPECT_EQ(UnitTextOf(119, true, m, 3, 1, Instrument::AnalyserQ56), "Wh");
}

} // namespace
