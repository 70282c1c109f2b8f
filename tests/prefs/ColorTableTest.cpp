#include "prefs/ColorTable.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using charts::kColorNeverSet;
using Table = std::array<std::uint32_t, charts::kColorTableSize>;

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
    { 208, kColorNeverSet, "ColorTransient7" },
    { 211, prefs::kGray, "ColorWaveform2" },
    { 218, prefs::kBlack, "ColorInrush1" },
    { 227, prefs::kBlue, "ColorWaveEvent7" },
    { 228, kColorNeverSet, "" },
};

TEST(ColorTableDefaults, EverySlotHasItsDialogsDefaultAndValueName)
{
    for (const SlotCase& c : kSlots) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(prefs::DefaultColor(c.slot), c.color);
        EXPECT_STREQ(prefs::ColorValueName(c.slot), c.name);
    }
}

class ColorTableStorage : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings settings { dir.filePath(QStringLiteral("colors.ini")), QSettings::IniFormat };
};

TEST_F(ColorTableStorage, FirstStartGivesDefaultsAndLeavesUneditedSlotsAlone)
{
    Table table {};
    prefs::LoadColorTable(table, settings);
    EXPECT_EQ(table[0], prefs::kRed);
    EXPECT_EQ(table[84], prefs::kRed);
    EXPECT_EQ(table[220], prefs::kBlack);
    // Forward and reverse energy start unset; the first chart gives them their default.
    for (int slot = 93; slot <= 98; ++slot)
        EXPECT_EQ(table[std::size_t(slot)], kColorNeverSet) << slot;
    for (int slot : { 120, 125, 135, 137, 202, 208, 218 })
        EXPECT_EQ(table[std::size_t(slot)], 0u) << slot;
}

TEST_F(ColorTableStorage, SavedColoursComeBackAtTheNextStart)
{
    Table first {};
    prefs::LoadColorTable(first, settings);
    first[1] = 0x00123456u;
    first[100] = kColorNeverSet;
    first[203] = 0x00ABCDEFu;
    first[204] = 0x00ABCDEFu;
    prefs::SaveColorTable(first, settings);

    Table second {};
    prefs::LoadColorTable(second, settings);
    EXPECT_EQ(second[1], 0x00123456u);
    EXPECT_EQ(second[100], kColorNeverSet);
    EXPECT_EQ(second[203], 0x00ABCDEFu);
    // Transient channels 4-8 are read but never written.
    EXPECT_EQ(second[204], 0u);
    EXPECT_FALSE(settings.contains(QStringLiteral("Color/ColorTransient3")));
    EXPECT_EQ(second, [&] {
        Table expected = first;
        expected[204] = 0;
        return expected;
    }());
}

TEST_F(ColorTableStorage, MissingOrUnfitValuesKeepTheDefault)
{
    settings.setValue(QStringLiteral("Color/ColorVoltage2"), QStringLiteral("green"));
    settings.setValue(QStringLiteral("Color/ColorCurrent0"), QStringLiteral("4294967296"));
    settings.setValue(QStringLiteral("Color/ColorCurrent1"), 0x00FF00FF);
    Table table {};
    prefs::LoadColorTable(table, settings);
    EXPECT_EQ(table[0], prefs::kRed); // missing
    EXPECT_EQ(table[2], prefs::kGreen); // not a number
    EXPECT_EQ(table[3], prefs::kRed); // wider than 32 bits
    EXPECT_EQ(table[4], prefs::kFuchsia);
}

} // namespace
