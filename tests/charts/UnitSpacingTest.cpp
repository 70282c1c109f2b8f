// Numbers with their units in chart titles, axis titles and read-outs, in English and German:
// English writes the unit close to its number ("196msec"), German a blank between ("196 ms")
// as its summary does; German titles read "196ms" and "T = 0,416s Zeitbasis = 100s".
#include "charts/BuilderFrame.h"
#include "charts/BuilderTexts.h"
#include "charts/CursorReadout.h"
#include "charts/Inrush.h"

#include "ProgramGerman.h"
#include "logview/PageTable.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/RegionalFormats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Runs each test once in English and once in German. The calls under test are the same in both
// runs, so the ProgramGerman object is what changes their output; it is made before the test body
// looks up a text and lives as long as the fixture.
class UnitSpacingTest : public testing::TestWithParam<bool> {
protected:
    UnitSpacingTest()
    {
        if (GetParam())
            german_.emplace();
    }
    static QString text(const char* name) { return charts::englishBuilderTexts().text(name); }
    QString pick(const char* english, const char* german) const
    {
        return QString::fromUtf8(GetParam() ? german : english);
    }

private:
    std::optional<ProgramGerman> german_;
};

TEST_P(UnitSpacingTest, NumbersStandWithTheirUnitsAsTheLanguageWritesThem)
{
    // Both steps fit a 240th of the time base: 100 / 240 = 0.4166, cut to 0,416, and 300 / 240 =
    // 1.25. Below one second the step is a decimal number with the separator passed in; from there
    // on it is split into seconds and milliseconds.
    const std::optional<charts::InrushTimeBase> step =
        charts::inrushTimeBase(charts::englishBuilderTexts(), 4, ',');
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->text, pick("0,416sec     TimeBase = 100sec", "0,416 s     Zeitbasis = 100 s"));
    const std::optional<charts::InrushTimeBase> wholeAndPart =
        charts::inrushTimeBase(charts::englishBuilderTexts(), 5, ',');
    ASSERT_TRUE(wholeAndPart.has_value());
    EXPECT_EQ(wholeAndPart->text,
        pick("1sec250msec     TimeBase = 300sec", "1 s 250 ms     Zeitbasis = 300 s"));

    const double captured = *platform::encodeDateTime(2026, 3, 2, 8, 1, 33, 196);
    const QString title = charts::captureTime(captured, text("CadenaMsec"), {});
    EXPECT_TRUE(title.endsWith(pick(":33 196msec", ":33 196 ms"))) << title.toStdString();

    charts::ReadoutContext readout;
    readout.page = LogPage::Transients;
    // Seconds with a fraction: 2.196 is to be read out as 2 s and 196 ms.
    readout.x = 2.196;
    readout.texts.sec = text("CadenaSec");
    readout.texts.msec = text("CadenaMsec");
    EXPECT_TRUE(charts::composeReadout(readout, {}).startsWith(pick("2sec 196msec", "2 s 196 ms")));
}

// Names the runs English and German in the test report; gtest wants such names unique and without
// blanks.
INSTANTIATE_TEST_SUITE_P(Languages, UnitSpacingTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace
