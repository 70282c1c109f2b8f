/*
 * Builds the flicker chart from synthetic records and checks which lines, interruption bands and
 * axis titles come out. The add helpers put ten records of a kind into the log and note their
 * number in the count array that build() hands over with the context. The options belong to the
 * fixture and are changed by the builder when it makes its default choice, so they carry over from
 * one build to the next within a test.
 */
#include "charts/Flicker.h"

#include "BuilderTestLog.h"
#include "model/Interrupcion.h"
#include "model/Pst.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;
using charts::FlickerOptions;

class FlickerPage : public ::testing::Test {
protected:
    // Ten flicker records of `tag`; channel c holds base + c.
    void addFlicker(std::uint8_t tag, float base)
    {
        // The cast is unchecked, so `tag` has to be a kind whose record is a Pst. All eight mask
        // bits are set and eight values stored, which gives each channel its own number: base 0.5
        // puts 1.5 on channel 1.
        for (int i = 0; i < 10; ++i) {
            auto* r = static_cast<Pst*>(MakeRecord(tag).release());
            r->time = at(i);
            r->channelMask = 0xFF;
            r->values.resize(8);
            for (std::size_t c = 0; c < 8; ++c)
                r->values[c] = base + float(c);
            log.add(r);
        }
        countKind(counts, tag, 10);
    }

    void addRelativeChange()
    {
        // Mask 0x0F limits these records to channels 0 to 3, unlike the flicker records with
        // eight.
        for (int i = 0; i < 10; ++i)
            log.add(measurement(151, at(i), 0x0F, 3.0f));
        countKind(counts, 151, 10);
    }

    std::vector<QString> titles() const
    {
        std::vector<QString> out;
        for (int i = 0; i < chart.seriesCount(); ++i)
            out.push_back(chart.series(i).title());
        return out;
    }

    void build(int channel)
    {
        charts::BuilderContext& context = log.context(at(0), at(9));
        // The context keeps a pointer to the fixture's array, so the counts must stay alive while
        // the chart is built.
        context.recordCounts = &counts;
        charts::GraficarFlicker(chart, context, options, channel, at(0), at(9), true);
    }

    TestLog log;
    RecordCountArray counts {};
    FlickerOptions options {};
    platform::Chart chart;
};

TEST_F(FlickerPage, DefaultChecksTheFirstQuantityTheLogHolds)
{
    addFlicker(76, 0.5f);
    addRelativeChange();
    build(1);
    // Plt and the relative change are both in the log, yet only the earlier one in the option
    // order is ticked.
    EXPECT_EQ(options, (FlickerOptions { false, true, false, false, false }));
    ASSERT_EQ(chart.seriesCount(), 2); // the line and the empty duration labels
    const platform::ChartSeries& plt = chart.series(0);
    EXPECT_EQ(plt.title(), QStringLiteral("Plt"));
    EXPECT_EQ(plt.count(), 10u);
    EXPECT_FLOAT_EQ(float(plt.y(0)), 1.5f); // channel 1's value
    EXPECT_TRUE(plt.isActive());
}

// A chart bands its own channel's interruptions only: a band over another channel's would
// cover values this channel recorded.
TEST_F(FlickerPage, AllQuantitiesInTheirOrderWithTheMarksOfTheirChannel)
{
    for (std::uint8_t tag : { 75, 76, 107, 53 })
        addFlicker(tag, 1.0f);
    addRelativeChange();
    // The interruption belongs to channel 3, so the chart of channel 0 must show no "Interr"
    // series and the chart of channel 3 must show one.
    auto* gap = event<Interrupcion>(Interrupcion::KindTag, at(4), 3);
    gap->duration = kMinute;
    log.add(gap);
    options.fill(true);
    const std::vector<QString> lines { "Pst", "Plt", "Pst1min", "PInst",
        QString::fromUtf8("\u2206V/V Min"), QString::fromUtf8("\u2206V/V Max"),
        QString::fromUtf8("\u2206V/V Avg") };
    build(0);
    std::vector<QString> expected = lines;
    expected.push_back("LabelDuracion");
    EXPECT_EQ(titles(), expected);
    // Series 5 follows the four flicker lines and the minimum. The records average 3 on channel 0
    // and their maximum lies 2 above that, hence 5.
    EXPECT_DOUBLE_EQ(chart.series(5).y(0), 5.0); // ∆V/V maximum of channel 0
    build(3);
    expected = lines;
    expected.insert(expected.end(), { "Interr", "LabelDuracion" });
    EXPECT_EQ(titles(), expected);
}

// A recorder stops measuring altogether and names channel 0: its period bands every chart.
TEST_F(FlickerPage, RecordersPeriodBandsEveryChart)
{
    log.config.instrumentType = Instrument::Recorder6250;
    addFlicker(75, 1.0f);
    auto* gap = event<Interrupcion>(SinMedidas::KindTag, at(4), 0);
    // The period is stored under channel 0 but is expected on channel 3 as well, under the title
    // "NoMeas".
    gap->duration = kMinute;
    log.add(gap);
    for (const int channel : { 0, 3 }) {
        build(channel);
        EXPECT_EQ(titles(),
            (std::vector<QString> { "Pst", "NoMeas", "LabelDuracion" })) << channel;
    }
}

TEST_F(FlickerPage, LeftTitleNamesThePhaseByTheWiring)
{
    addFlicker(75, 1.0f);
    // Wiring 1 and 5 give phase pairs such as L12 and BC, wiring 0 and 2 give a phase against
    // neutral. No unit follows the name.
    struct Case {
        std::int32_t wiring;
        char naming;
        int channel;
        const char* title;
    } cases[] = {
        { 1, 'E', 0, "L12" },
        { 5, 'U', 1, "BC" },
        { 0, 'E', 2, "L3N" },
        { 2, 'U', 0, "AN" },
    };
    for (const Case& c : cases) {
        log.config.Topol = c.wiring;
        log.config.NomFa = c.naming;
        build(c.channel);
        EXPECT_EQ(chart.leftAxis().title(), QString::fromUtf8(c.title));
        // An axis without a caption holds a single space, not an empty string.
        EXPECT_EQ(chart.rightAxis().title(), QStringLiteral(" "));
    }
}

} // namespace
