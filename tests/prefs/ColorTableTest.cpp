/*
 * Checks the colour table of the preferences from both ends: the default colour and value name of
 * sample slots, and whole tables loaded from and saved to settings. The storage tests share a
 * fixture that opens an INI file in a temporary directory, and they run in the order a program
 * would: load into a zeroed table, change slots, save, load into a second table. One test goes on
 * to the chart panels, where copying a page's colours also fills unset slots of the table itself.
 */
#include "prefs/ColorTable.h"
#include "logview/PageTable.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// The marker stands for a colour nobody has chosen. It is expected both as the default of slots
// that have none and as a value that survives saving and loading.
constexpr std::uint32_t kColorNeverSet = prefs::kUnsetColor;
using Table = std::array<std::uint32_t, prefs::kColorSlotCount>;

// The digit that ends a name is the slot's place in its block: slot 5 is the third of the block 3
// to 5, hence ColorCurrent2. ColorMains20 reads the same way, as digit 0 of the stem Mains2.
struct SlotCase {
    int slot;
    std::uint32_t color;
    const char* name;
};

// One or two slots of every block, the shared triples at their edges, and slots with no
// default or no stored value.
constexpr SlotCase kSlots[] = {
    { 0, prefs::kRed, "ColorVoltage0" },
    { 5, prefs::kGreen, "ColorCurrent2" },
    { 7, prefs::kPurple, "ColorCrestFactor1" },
    { 12, prefs::kOlive, "ColorVoltMod0" },
    { 20, prefs::kGray, "ColorFrequency10s2" },
    { 30, prefs::kGray, "ColorUnbalAz0" },
    { 45, prefs::kNavy, "ColorSequenceAneg0" },
    { 68, prefs::kRed, "ColorFrecModPerc2" },
    { 71, prefs::kGray, "ColorPst2" },
    { 81, prefs::kRed, "ColorDVV0" },
    { 95, prefs::kBlack, "ColorWhForward2" },
    { 98, prefs::kFuchsia, "ColorWhReverse2" },
    { 119, prefs::kGreen, "ColorCosPhi2" },
    { 120, kColorNeverSet, "" },
    { 126, prefs::kRed, "ColorHarmDist0" },
    { 135, kColorNeverSet, "" },
    { 145, prefs::kBlue, "ColorReactUnbal1" },
    { 163, prefs::kFuchsia, "ColorTotalUnbal1" },
    { 176, prefs::kNavy, "ColorUnbalance2" },
    { 195, prefs::kSilver, "ColorMains20" },
    { 200, prefs::kGreen, "ColorEventProf2" },
    { 201, prefs::kBlue, "ColorTransient0" },
    { 202, prefs::kRed, "ColorTransient1" },
    { 208, prefs::kBlack, "ColorTransient7" },
    { 211, prefs::kGray, "ColorWaveform2" },
    { 218, prefs::kBlack, "ColorInrush1" },
    { 227, prefs::kBlue, "ColorWaveEvent7" },
    { 228, kColorNeverSet, "" },
};

// Looks up defaults and names by slot number alone, with no settings involved. Inserting a block
// in the table shifts the slots after it, and the samples behind that point then fail.
TEST(ColorTableDefaults, EverySlotHasItsDialogsDefaultAndValueName)
{
    for (const SlotCase& c : kSlots) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(prefs::DefaultColor(c.slot), c.color);
        // Compares the characters, since two equal names need not share an address.
        EXPECT_STREQ(prefs::ColorValueName(c.slot), c.name);
    }
}

// GoogleTest builds a new fixture for every test, so each one starts with an INI file that holds
// no colours.
class ColorTableStorage : public ::testing::Test {
protected:
    // Must stay declared before the settings, whose initialiser asks it for the path. Destruction
    // runs the other way round, so QSettings writes its pending changes while the directory still
    // exists.
    QTemporaryDir dir;
    QSettings settings { dir.filePath(QStringLiteral("colors.ini")), QSettings::IniFormat };
};

TEST_F(ColorTableStorage, FirstStartGivesDefaultsAndLeavesUneditedSlotsAlone)
{
    // Zeroed so that a slot the load passes over can be told by the zero it keeps.
    Table table {};
    prefs::LoadColorTable(table, settings);
    EXPECT_EQ(table[0], prefs::kRed);
    EXPECT_EQ(table[84], prefs::kRed);
    EXPECT_EQ(table[220], prefs::kBlack);
    // Forward and reverse energy and transient channels 2-8 start with their defaults too.
    EXPECT_EQ(table[93], prefs::kBlack);
    EXPECT_EQ(table[98], prefs::kFuchsia);
    EXPECT_EQ(table[203], prefs::kGreen);
    // Slots 120, 125, 135 and 137 lie in the two gaps between blocks, 120 to 125 and 135 to 137.
    // Slot 218 belongs to a block and has a name, and zero is expected there too.
    for (int slot : { 120, 125, 135, 137, 218 })
        EXPECT_EQ(table[std::size_t(slot)], 0u) << slot;
}

TEST_F(ColorTableStorage, SavedColoursComeBackAtTheNextStart)
{
    Table first {};
    prefs::LoadColorTable(first, settings);
    first[1] = 0x00123456u;
    // The marker has to come back as it is: a load that put the default in its place would undo
    // the unset state at each start.
    first[100] = kColorNeverSet;
    first[203] = 0x00ABCDEFu;
    first[204] = 0x00ABCDEFu;
    prefs::SaveColorTable(first, settings);

    Table second {};
    prefs::LoadColorTable(second, settings);
    EXPECT_EQ(second[1], 0x00123456u);
    EXPECT_EQ(second[100], kColorNeverSet);
    EXPECT_EQ(second[203], 0x00ABCDEFu);
    // Every transient channel is written, not only the first three.
    EXPECT_EQ(second[204], 0x00ABCDEFu);
    // Whole tables can be compared because both began zeroed, so slots without a stored value
    // match as well.
    EXPECT_EQ(second, first);
}

TEST_F(ColorTableStorage, FirstRunWritesEveryDialogsValueUnderItsName)
{
    // Names made from the stems and digits, apart from the table that makes them.
    const std::pair<const char*, int> stems[] = { { "Voltage", 3 }, { "Current", 3 },
        { "CrestFactor", 3 }, { "VoltTol", 3 }, { "VoltMod", 3 }, { "Frequency", 3 },
        { "Frequency10s", 3 }, { "UnbalVn", 3 }, { "UnbalVz", 3 }, { "UnbalAn", 3 },
        { "UnbalAz", 3 }, { "SequenceVpos", 3 }, { "SequenceVneg", 3 }, { "SequenceVzero", 3 },
        { "SequenceApos", 3 }, { "SequenceAneg", 3 }, { "SequenceAzero", 3 }, { "VoltImbal", 3 },
        { "AmpImbal", 3 }, { "FrecTol", 3 }, { "FrecTolPerc", 3 }, { "FrecMod", 3 },
        { "FrecModPerc", 3 }, { "Pst", 3 }, { "Plt", 3 }, { "Pst1min", 3 }, { "PInst", 3 },
        { "DVV", 3 }, { "ActEnergy", 3 }, { "ReactEnergy", 3 }, { "AppEnergy", 3 },
        { "WhForward", 3 }, { "WhReverse", 3 }, { "PActiva", 3 }, { "PReactiva", 3 },
        { "PAparente", 3 }, { "DistPower", 3 }, { "PowerFactor", 3 }, { "DPF", 3 }, { "CosPhi", 3 },
        { "HarmDist", 3 }, { "UnbPower", 3 }, { "EffFactor", 3 }, { "ActUnbal", 3 },
        { "ActUnbalAngle", 3 }, { "ReactUnbal", 3 }, { "ReactUnbalAngle", 3 }, { "IndUnbal", 3 },
        { "IndUnbalAngle", 3 }, { "CapUnbal", 3 }, { "CapUnbalAngle", 3 }, { "TotalUnbal", 3 },
        { "TotalUnbalAngle", 3 }, { "Active", 3 }, { "Reactive", 3 }, { "Unbalance", 3 },
        { "Harmonic", 3 }, { "Neutral", 3 }, { "Total", 3 }, { "Mains1V3s", 3 }, { "Mains2V3s", 3 },
        { "Mains1", 3 }, { "Mains2", 3 }, { "EventProf", 3 }, { "Transient", 8 }, { "Waveform", 8 },
        { "Inrush", 3 }, { "WaveEvent", 8 } };
    // Comes to 219 names: 65 stems with three digits and 3 with eight. The slots up to 227 less
    // the nine in the gaps give the same number.
    QStringList expected;
    for (const auto& [stem, digits] : stems)
        for (int d = 0; d < digits; ++d)
            expected << QStringLiteral("Color%1%2").arg(QLatin1String(stem)).arg(d);

    Table table {};
    prefs::LoadColorTable(table, settings);
    prefs::SaveColorTable(table, settings);
    // Inside the group childKeys gives bare names such as ColorVoltage0, the form the expected
    // list has.
    settings.beginGroup(QStringLiteral("Color"));
    QStringList written = settings.childKeys();
    // QSettings returns keys in an order of its own, so both lists are sorted first. Equality then
    // rules out missing names and surplus ones alike.
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    // The mends' defaults reach the file: no unset marker, transient channels of their own.
    EXPECT_EQ(settings.value(QStringLiteral("ColorWhForward0")).toULongLong(), prefs::kBlack);
    EXPECT_EQ(settings.value(QStringLiteral("ColorWhReverse2")).toULongLong(), prefs::kFuchsia);
    EXPECT_EQ(settings.value(QStringLiteral("ColorTransient2")).toULongLong(), prefs::kGreen);
    EXPECT_EQ(settings.value(QStringLiteral("ColorInrush1")).toULongLong(), 0u);
    // Has to come before the next setValue, which spells out the whole path; within the group the
    // key would become Color/Color/ColorPActiva1.
    settings.endGroup();

    // A stored marker stays unset until a chart panel takes the slot's default.
    settings.setValue(QStringLiteral("Color/ColorPActiva1"), qulonglong(kColorNeverSet));
    Table again {};
    prefs::LoadColorTable(again, settings);
    EXPECT_EQ(again[100], kColorNeverSet);
    std::array<std::int32_t, prefs::kPanelEntryCount> panel {};
    // The table is an in-out argument here: slot 100 goes in as the marker and holds kBlack
    // afterwards.
    prefs::copyPageColors(LogPage::Power, panel, again);
    EXPECT_EQ(again[100], prefs::kBlack);
}

TEST_F(ColorTableStorage, MissingOrUnfitValuesKeepTheDefault)
{
    settings.setValue(QStringLiteral("Color/ColorVoltage2"), QStringLiteral("green"));
    // One more than the largest 32-bit number. Cut down to 32 bits it would turn into 0, so the
    // range has to be checked before the value is narrowed.
    settings.setValue(QStringLiteral("Color/ColorCurrent0"), QStringLiteral("4294967296"));
    // Stored as an integer and in range, so it replaces the default of slot 4; the other three
    // slots checked below keep theirs.
    settings.setValue(QStringLiteral("Color/ColorCurrent1"), 0x00FF00FF);
    Table table {};
    prefs::LoadColorTable(table, settings);
    EXPECT_EQ(table[0], prefs::kRed); // missing
    EXPECT_EQ(table[2], prefs::kGreen); // not a number
    EXPECT_EQ(table[3], prefs::kRed); // wider than 32 bits
    EXPECT_EQ(table[4], prefs::kFuchsia);
}

} // namespace
