/*
 * Pins down the rules for recorder settings with fixed values: the recording time estimate, the
 * share of memory used, the conversion between transient volts and codes, and the check of
 * settings held as text. Conversions and estimates that have no answer must test false, while the
 * check returns a problem or None.
 */
#include "instruments/RecorderSettingsRules.h"

#include <gtest/gtest.h>

namespace {

using namespace instruments;

TEST(RecorderSettingsRules, EstimateOfTheRecordingTime)
{
    EXPECT_EQ(EstimateRecordingTime(1, 10), (RecordingTime { 1, 0, 50 }));
    EXPECT_EQ(EstimateRecordingTime(600, 10), (RecordingTime { 266, 17, 30 }));
    // Without a flicker interval there is nothing to divide by.
    EXPECT_FALSE(EstimateRecordingTime(600, 0));
    // A zero first argument gives no estimate either, rather than a time of zero.
    EXPECT_FALSE(EstimateRecordingTime(0, 10));
}

TEST(RecorderSettingsRules, MemoryUsedIsCappedAndAnUnknownSizeIsFull)
{
    EXPECT_DOUBLE_EQ(MemoryUsedPercent(1048576, 2097152), 50.0);
    // 3000000 of 2097152 would be about 143 percent, so the cap applies.
    EXPECT_DOUBLE_EQ(MemoryUsedPercent(3000000, 2097152), 100.0);
    EXPECT_DOUBLE_EQ(MemoryUsedPercent(5, 0), 100.0);
}

TEST(RecorderSettingsRules, TransientCodesBothWays)
{
    EXPECT_EQ(TransientCodeOfVolts(2), 100);
    EXPECT_EQ(TransientCodeOfVolts(5), 132);
    // The codes rise by 32 over 3 V and then by 158 over 15 V, so no whole step per volt fits all
    // three.
    EXPECT_EQ(TransientCodeOfVolts(20), 290);
    EXPECT_FALSE(TransientCodeOfVolts(1));
    EXPECT_FALSE(TransientCodeOfVolts(21));
    EXPECT_EQ(TransientVoltsOfCode(290), 20);
    // The disabled code stands for no voltage, so the result tests false.
    EXPECT_FALSE(TransientVoltsOfCode(TransientsDisabledCode));
}

TEST(RecorderSettingsRules, FirstFailingCheckNamesTheProblem)
{
    using P = SettingsProblem;
    struct Case {
        const char* name;
        // Rows may leave out the last two members, which then keep their defaults; a fifth of true
        // or a sixth of false lifts the need for a transient value.
        WantedSettings wanted;
        P problem;
    };
    // Swell must clear dip by a margin: over a dip of 200, 204 fails and 205 passes.
    const Case cases[] = {
        { "all good", { true, "200", "210", "5" }, P::None },
        { "no interval", { false, "200", "210", "5" }, P::NotEnoughParameters },
        { "no swell", { true, "200", "", "5" }, P::NotEnoughParameters },
        { "no transient", { true, "200", "210", "" }, P::NotEnoughParameters },
        { "no transient, disabled", { true, "200", "210", "", true }, P::None },
        { "no transient, older recorder", { true, "200", "210", "", false, false }, P::None },
        { "dip above 300", { true, "301", "310", "5" }, P::DipThreshold },
        { "dip with decimals", { true, "200.5", "210", "5" }, P::DipThreshold },
        { "swell with a comma", { true, "200", "210,5", "5" }, P::SwellThreshold },
        { "dip 200 and swell 204", { true, "200", "204", "5" }, P::SwellNotAboveDip },
        { "dip 200 and swell 205", { true, "200", "205", "5" }, P::None },
        { "transient 2.5", { true, "200", "210", "2.5" }, P::TransientSensitivity },
        { "transient 21", { true, "200", "210", "21" }, P::TransientSensitivity },
        { "transient not a number", { true, "200", "210", "x" }, P::TransientSensitivity },
        // Text that holds no integer once read as 0 V and was sent as steps.
        { "dip not a number", { true, "abc", "210", "5" }, P::DipThreshold },
        { "dip with a unit", { true, "200V", "210", "5" }, P::DipThreshold },
        { "swell not a number", { true, "0", "abc", "5" }, P::SwellThreshold },
        { "blanks around the numbers", { true, " 200 ", "210 ", " 5" }, P::None },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckWantedSettings(c.wanted), c.problem) << c.name;
}

} // namespace
