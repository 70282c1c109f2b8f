#include "stats/core/StatsUnits.h"
#include "stats/core/StatsSelectors.h"
#include "stats/core/StatsTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

using namespace stats;

namespace {

// The unit of the items of a label, by the kinds' rows; "?" when no item has the label, "!"
// when two items of the label disagree.
std::string unitOfLabel(std::string_view label)
{
    std::string unit = "?";
    for (const ParameterItem& item : parameterItems()) {
        if (item.label != label)
            continue;
        const std::string own = unitChoice(item.unit).unit;
        unit = unit == "?" || unit == own ? own : "!";
    }
    return unit;
}

} // namespace

TEST(StatsUnits, EachItemHasTheUnitOfItsQuantity)
{
    struct Case {
        const char* label;
        const char* unit;
    };
    for (const Case& c :
        { Case { "CadenaUnbalanceVneg", " V" }, Case { "CadenaEnergyLossAct", " Wh" },
            Case { "CadenaTotLoadUnbalAngle", " \xC2\xBA" }, Case { "CadenaWFundIEEE", " W" },
            Case { "CadenaVAFundIEEE", " VA" }, Case { "CadenaUnbPowerIEEE", " VA" },
            Case { "CadenaEffFactorIEEE", " %" }, Case { "CadenaFrequency10s", " Hz" },
            Case { "CadenaLossNeutral", " " }, Case { "NormalPeriodVoltage", " V" },
            Case { "NormalPeriodCurrent", " A" }, Case { "CadenaTHD", " %" },
            Case { "CadenaReactiveEnergy", " VARh" }, Case { "CadenaPst", " " },
            Case { "CadenaVoltagePhi", " \xC2\xBA" }, Case { "CadenaCurrentPhi", " \xC2\xBA" } })
        EXPECT_EQ(unitOfLabel(c.label), c.unit) << c.label;
}

namespace {

// The unit a caption names, if it names one: a quantity whose caption ends in "%" is a per
// cent; one whose first word is a unit symbol ("W In", "VAR Classic", "Hz tol") is measured in
// that unit; a K-factor is a ratio.
std::optional<std::string> unitNamedBy(std::string_view caption)
{
    if (caption.ends_with('%'))
        return " %";
    if (caption.find("K-Factor") != std::string_view::npos)
        return "";
    const std::string_view first = caption.substr(0, caption.find(' '));
    for (const auto& [symbol, unit] : { std::pair { "V", " V" }, std::pair { "A", " A" },
             std::pair { "W", " W" }, std::pair { "VA", " VA" }, std::pair { "VAR", " var" },
             std::pair { "Hz", " Hz" } }) {
        if (first == symbol)
            return unit;
    }
    return std::nullopt;
}

} // namespace

// "V imb%" once showed its figures in volts and "W In" with none.
TEST(StatsUnits, EachItemShowsTheUnitItsCaptionNames)
{
    for (const ParameterItem& item : parameterItems()) {
        const std::string caption = parameterText(item.label, englishStatsTexts());
        if (const auto unit = unitNamedBy(caption)) {
            EXPECT_EQ(item.unit, *unit) << caption;
        }
    }
}

TEST(StatsUnits, AxisTitleWrapsTheUnit)
{
    EXPECT_EQ(unitChoice(" V").axisTitle, "( V )");
    EXPECT_EQ(unitChoice(" V").unit, " V");
    EXPECT_EQ(unitChoice({}).axisTitle, "");
    EXPECT_EQ(unitChoice({}).unit, " ");
}

namespace {

// Every caption alike, as a language may word two quantities.
class AlikeTexts : public StatsTexts {
public:
    std::string caption(std::string_view) const override { return "Wert"; }
    std::string line(std::string_view list, int index) const override
    {
        return englishLine(list, index);
    }
};

} // namespace

// The unit comes from the item, not from its text: however a language words the captions, an
// item keeps the unit of its kind.
TEST(StatsUnits, TheUnitDoesNotFollowTheWordingOfTheCaptions)
{
    const auto count = [](std::uint8_t, CountSide) { return 1; };
    const auto english = parameterList(count, false, englishStatsTexts());
    const auto alike = parameterList(count, false, AlikeTexts());
    ASSERT_EQ(english.size(), alike.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(alike[i].kind, english[i].kind);
        EXPECT_EQ(alike[i].unit, english[i].unit) << english[i].text;
    }
}

// The items that name volts, amperes or their angles by side keep their sides apart.
TEST(StatsUnits, ItemsListedBySideTakeTheUnitOfTheirSide)
{
    for (const ParameterItem& item : parameterItems()) {
        if (item.side == CountSide::Voltage) {
            EXPECT_TRUE(item.unit == " V" || item.unit == " \xC2\xBA" || item.unit.empty())
                << item.label;
        }
        if (item.side == CountSide::Current) {
            EXPECT_TRUE(item.unit == " A" || item.unit == " \xC2\xBA" || item.unit.empty())
                << item.label;
        }
    }
}
