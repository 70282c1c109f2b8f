/*
 * Checks the harmonics and power harmonics chart builders against small synthetic logs. Both
 * fixtures fill a log with records whose averages are known, say through the data flags which
 * quantities exist, and start from the initial options. A test then ticks boxes, runs a builder
 * into a chart and reads series, labels, colours and axis titles back. The builders also write to
 * the options, so box states are checked after a build and a second build can depend on the first.
 * Two further groups call the box rules and the axis title functions directly, without a log or a
 * chart.
 */
#include "charts/HarmonicViews.h"
#include "charts/Harmonics.h"
#include "charts/PowerHarm.h"

#include "BuilderTestLog.h"
#include "charts/HarmonicStatistics.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace buildertest;
using charts::HarmonicsOptions;
using charts::PowerHarmOptions;

// A Medida-layout record whose only channel `channel` averages `value`.
Medida* single(std::uint8_t tag, double time, int channel, float value)
{
    // measurement() adds 10 per channel to its base, so the base is lowered by that amount first:
    // for 23.75 on channel 4 it is 23.75 - 40 = -16.25, and the channel averages 23.75 again. The
    // mask holds the bit of that one channel, 1 << 4 = 0x10.
    return measurement(tag, time, std::uint8_t(1u << channel), value - 10.0f * float(channel));
}

// A harmonic record of kind `tag` whose channel `channel` holds the given averages (phase 10 n).
VHarm* harmonics(std::uint8_t tag, double time, int channel, const std::vector<float>& orders)
{
    // The log's add() takes a raw pointer, so the record is released from its owner here. The tag
    // must belong to a kind stored as VHarm, because static_cast checks nothing.
    auto* r = static_cast<VHarm*>(MakeRecord(tag).release());
    r->time = time;
    auto& held = r->orders[std::size_t(channel)];
    // The list has to be sized before the loop writes by index. Its length decides which orders
    // the record holds: six values give orders 0 to 5.
    held.resize(std::uint32_t(orders.size()));
    for (std::size_t n = 0; n < orders.size(); ++n)
        held[n].average = { orders[n], 10.0f * float(n) };
    return r;
}

// Current I1 of the worked example: fundamental 100, orders 5, 7, 11, 13 at 20, 12, 4, 2 %.
std::vector<float> workedSpectrum()
{
    // The index is the order, so 51 entries cover 0 to 50. The THD and K-factor stored by the
    // fixture fit these numbers: sqrt(400 + 144 + 16 + 4) = 23.75, and the sum of order² × value²
    // over the sum of value² is 29668 / 10564 = 2.808.
    std::vector<float> o(51, 0.0f);
    o[1] = 100;
    o[5] = 20;
    o[7] = 12;
    o[11] = 4;
    o[13] = 2;
    return o;
}

// One position of the spectrum, with the values of its average, minimum and maximum bars.
struct Position {
    QString label;
    double avg, min, max;
};

// The spectrum's position at x, read from its three series.
Position spectrumAt(const platform::Chart& chart, double x)
{
    // Only the averages are searched for x. The index found is then used for the minimum and
    // maximum series too, so all three must hold the same positions in the same order.
    const auto& avg = chart.series(0);
    const int i = avg.locateX(x);
    // A negative index means that no bar stands at x. NaN compares unequal to every number, so an
    // expectation on such a position fails instead of reading outside the series.
    if (i < 0)
        return { QStringLiteral("missing"), NAN, NAN, NAN };
    const auto n = std::size_t(i);
    return { avg.label(n), avg.y(n), chart.series(1).y(n), chart.series(2).y(n) };
}

// Fixture for the voltage and current charts, with the same set of records at times 0, 1 and 2.
class HarmonicsPage : public ::testing::Test {
protected:
    HarmonicsPage()
    {
        log.config.instrumentType = Instrument::AnalyserQ56;
        // The two harmonic kinds get different spectra, so reading the wrong one shows: order 5 is
        // 20 on chart 4 (kind 93) but 2 on chart 0 (kind 92). For chart 4 the harmonic records use
        // channel 0, while the single-value kinds 72, 52 and 150 use channel 4.
        for (int i = 0; i < 3; ++i) {
            log.add(harmonics(93, buildertest::at(i), 0, workedSpectrum()));
            log.add(harmonics(92, buildertest::at(i), 0, { 0, 100, 0, 3, 0, 2 }));
            log.add(single(72, buildertest::at(i), 4, 23.75f));
            log.add(single(52, buildertest::at(i), 4, 2.808f));
            log.add(single(150, buildertest::at(i), 4, 11.87f));
        }
        // The voltage THD is not announced; the voltage chart test relies on that.
        data.vharm = data.aharm = data.thdA = data.kFactor = data.tdd = true;
        options = charts::initialHarmonicsOptions();
    }

    // The default window takes in all three sets of records added by the constructor.
    void build(int chart, double from = buildertest::at(0), double to = buildertest::at(10))
    {
        charts::GraficarNuevosArmonicos(plot, log.context(), options, data, chart, from, to, true);
    }
    // Returns a reference, so a test can both set a box and read what a build made of it.
    bool& checked(int box) { return options[std::size_t(box)].checked; }

    TestLog log;
    charts::HarmonicsData data;
    HarmonicsOptions options;
    platform::Chart plot;
};

TEST_F(HarmonicsPage, SpectrumShowsTheWorkedExampleOnACurrentChart)
{
    // These two boxes are off at first. THD and the orders 3, 5 and 7 are already ticked in the
    // initial options.
    checked(charts::CheckKFactorA) = checked(charts::ArmTDD) = true;
    build(4);
    ASSERT_EQ(plot.seriesCount(), 3);
    EXPECT_EQ(plot.series(0).kind(), platform::SeriesKind::Bars);
    EXPECT_EQ(plot.series(0).color(), platform::colorFromBgr(charts::color::Red));
    EXPECT_EQ(plot.series(1).color(), platform::colorFromBgr(charts::color::Green));
    struct Expected {
        double x;
        const char* label;
        double value;
    };
    // Positions 0 to 2 belong to K-factor, TDD and THD, and order n stands at n + 3: order 5 at 8,
    // order 7 at 10. Order 3 is absent from the spectrum but ticked, so it still has a position,
    // with value 0.
    for (const Expected& e : { Expected { 0, "K-Factor A", 2.808 }, Expected { 1, "TDD", 11.87 },
             Expected { 2, "THD", 23.75 }, Expected { 8, "5", 20 }, Expected { 10, "7", 12 },
             Expected { 6, "3", 0 } }) {
        const Position p = spectrumAt(plot, e.x);
        EXPECT_EQ(p.label, QString::fromUtf8(e.label));
        // The records store floats such as 2.808f, which differ a little from the double literals,
        // hence the tolerance. Minimum and maximum equal the average because the three records
        // have equal averages.
        EXPECT_NEAR(p.avg, e.value, 1e-4) << e.label;
        EXPECT_NEAR(p.min, e.value, 1e-4) << e.label;
        EXPECT_NEAR(p.max, e.value, 1e-4) << e.label;
        EXPECT_EQ(plot.bottomAxis().labelText(e.x), QString::fromUtf8(e.label));
    }
    EXPECT_EQ(plot.leftAxis().title(), QStringLiteral("%H1 L1 (A)"));
    // Order names stay as they are on a desktop with a decimal comma; values take its comma.
    plot.leftAxis().setValueFormat(QStringLiteral("0.###"));
    EXPECT_EQ(plot.leftAxis().labelText(23.75),
        QString::fromLatin1(std::getenv("LUMARIX_COMMA_LOCALE") ? "23,75" : "23.75"));
    // The margins come from the positions, so a second build is the same.
    const double low = plot.bottomAxis().minimum(), high = plot.bottomAxis().maximum();
    build(4);
    EXPECT_DOUBLE_EQ(plot.bottomAxis().minimum(), low);
    EXPECT_DOUBLE_EQ(plot.bottomAxis().maximum(), high);
    // The outermost bars stand at 0 and 10, so the axis has to reach past both.
    EXPECT_LT(low, 0.0);
    EXPECT_GT(high, 10.0);
}

TEST_F(HarmonicsPage, VoltageChartHasNoKFactorAndThdOnlyOfItsGroup)
{
    // Ticked to show that it has no effect here: the log has K-factor records, but only for
    // channel 4.
    checked(charts::CheckKFactorA) = true;
    build(0);
    ASSERT_EQ(plot.seriesCount(), 3);
    EXPECT_EQ(plot.series(0).color(), platform::colorFromBgr(charts::color::Blue));
    for (double x : { 0.0, 2.0 }) { // K-factor, THD (only current THD records)
        const Position p = spectrumAt(plot, x);
        // A missing position would give NaN and fail, so these checks also prove that both
        // positions exist with bars of zero.
        EXPECT_EQ(p.avg, 0.0);
        EXPECT_EQ(p.min, 0.0);
        EXPECT_EQ(p.max, 0.0);
    }
    EXPECT_DOUBLE_EQ(spectrumAt(plot, 6).avg, 3.0);
    EXPECT_DOUBLE_EQ(spectrumAt(plot, 8).avg, 2.0);
}

TEST_F(HarmonicsPage, ThdExtremesAndRestPositions)
{
    // The records fall at 42, 44 and 46, inside the window from 20 to 60, which leaves out the
    // constructor's records at 0 to 2.
    for (float v : { 22.0f, 24.0f, 26.0f })
        log.add(single(72, buildertest::at(20 + v), 5, v));
    checked(charts::ArmRest) = true;
    build(5, buildertest::at(20), buildertest::at(60));
    const Position thd = spectrumAt(plot, 2);
    // (22 + 24 + 26) / 3 = 24. The extremes are the lowest and highest of the record averages; the
    // records' own extremes, 2 further out, would give 20 and 28.
    EXPECT_DOUBLE_EQ(thd.avg, 24.0);
    EXPECT_DOUBLE_EQ(thd.min, 22.0);
    EXPECT_DOUBLE_EQ(thd.max, 26.0);
    // Rest: orders 12 to 50 at 15 to 53, without data 0.
    EXPECT_EQ(spectrumAt(plot, 53).label, QStringLiteral("50"));
    EXPECT_EQ(spectrumAt(plot, 53).avg, 0.0);
    // THD, the orders 3, 5 and 7, and the 39 orders 12 to 50 make 43. Positions of unticked boxes
    // are left out of the series rather than filled with zeros.
    EXPECT_EQ(plot.series(0).count(), 1u + 3u + 39u);
}

TEST_F(HarmonicsPage, WindowWithoutRecordsMakesNoSeries)
{
    // The last record is at 2, so nothing falls in this window and not even zero bars are
    // expected.
    build(4, buildertest::at(100), buildertest::at(200));
    EXPECT_EQ(plot.seriesCount(), 0);
}

TEST_F(HarmonicsPage, TimeEvolutionLinesInOrderWithLooks)
{
    checked(charts::ArmTimeEvol) = true;
    // The histogram is ticked initially and has to be cleared by hand, because the views are
    // separate boxes.
    checked(charts::ArmHistogram) = false;
    checked(charts::CheckKFactorA) = checked(charts::ArmTDD) = true;
    build(4);
    // The index here is the series index, so the list fixes the drawing order: THD, TDD, the
    // orders ascending, K-factor and last a helper series.
    const char* titles[] = { "THD %", "TDD %", "Order 3", "Order 5", "Order 7", "K-Factor A",
        "auxTimeEvol" };
    ASSERT_EQ(plot.seriesCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(plot.series(i).title(), QString::fromUtf8(titles[i]));
    EXPECT_EQ(plot.series(2).color(), platform::colorFromBgr(charts::color::Blue));
    EXPECT_EQ(plot.series(3).color(), platform::colorFromBgr(charts::color::Red));
    EXPECT_EQ(plot.series(5).color(), platform::colorFromBgr(charts::color::Lime));
    // Each of the six lines gets one point per record. The helper at index 6 is left out of this
    // check.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(plot.series(i).count(), 3u) << i;
    EXPECT_NEAR(plot.series(1).y(0), 11.87, 1e-4);
    EXPECT_DOUBLE_EQ(plot.series(3).y(2), 20.0);
    EXPECT_FALSE(plot.series(6).showsInLegend());
}

TEST_F(HarmonicsPage, TimeViewsDrawnWhileTheCursorsAreOnShowTheirCursor)
{
    checked(charts::ArmTimeEvol) = true;
    checked(charts::ArmHistogram) = false;
    // On comes first, so the second pass also checks that a build with the cursors off clears the
    // cursor left by the first.
    for (bool on : { true, false }) {
        // A copy, because log.context() gives a reference and the flag set here must not stay in
        // the log's own context.
        charts::BuilderContext context = log.context();
        context.cursorsOn = on;
        charts::GraficarNuevosArmonicos(
            plot, context, options, data, 4, buildertest::at(0), buildertest::at(10), true);
        EXPECT_EQ(plot.cursor().isActive(), on);
    }
}

TEST_F(HarmonicsPage, DefaultOrderAppearsInTheHistogramAtOnceAndInTimeViewsNextBuild)
{
    // With the orders and THD cleared there is nothing left to draw, which makes the builder tick
    // order 3 by itself. The order boxes are consecutive, so Arm0 + n addresses order n.
    for (int n = 0; n <= 12; ++n)
        checked(charts::Arm0 + n) = false;
    checked(charts::ArmTHD) = false;
    build(4);
    EXPECT_TRUE(checked(charts::Arm0 + 3));
    EXPECT_EQ(spectrumAt(plot, 6).label, QStringLiteral("3"));

    // The first build ticked this box, so it must be cleared again for the time view to start with
    // nothing chosen.
    checked(charts::Arm0 + 3) = false;
    checked(charts::ArmHistogram) = false;
    checked(charts::ArmTimeEvol) = true;
    build(4);
    EXPECT_TRUE(checked(charts::Arm0 + 3));
    EXPECT_EQ(plot.seriesCount(), 1); // the helper only
    // The box ticked by the previous build takes effect now. Order 3 being series 0 also shows
    // that THD was not switched on.
    build(4);
    EXPECT_EQ(plot.series(0).title(), QStringLiteral("Order 3"));
}

TEST_F(HarmonicsPage, PhaseAnglesOfTheAverages)
{
    checked(charts::ArmPhaseAngle) = true;
    checked(charts::ArmHistogram) = false;
    build(4);
    // The build applies the rules of the view to the options: THD was ticked before and must now
    // be cleared, and order 0 is locked.
    EXPECT_FALSE(checked(charts::ArmTHD));
    EXPECT_FALSE(options[charts::Arm0].enabled);
    // The orders 3, 5 and 7 and the helper.
    ASSERT_EQ(plot.seriesCount(), 4);
    EXPECT_EQ(plot.series(1).title(), QStringLiteral("Order 5"));
    // harmonics() gives order n a phase of 10 n, so order 5 reads 50.
    EXPECT_DOUBLE_EQ(plot.series(1).y(0), 50.0);
    EXPECT_EQ(plot.series(3).title(), QStringLiteral("auxPhaseAngle"));
    EXPECT_EQ(plot.leftAxis().title(), QStringLiteral("L1 - A (\u00BA)"));
}

TEST(HarmonicsBoxes, RulesForTheDataAndTheView)
{
    using namespace charts;
    // One run of the rules: data, instrument and view go in, and the listed boxes are compared
    // afterwards. Boxes not listed are not checked.
    struct Case {
        const char* name;
        Instrument instrument;
        HarmonicsData data;
        int view;
        // Boxes expected (checked, enabled) afterwards.
        std::vector<std::tuple<int, bool, bool>> expected;
    };
    HarmonicsData interOnly;
    interOnly.interV = interOnly.interA = interOnly.kFactor = true;
    HarmonicsData harmonicsOnly;
    harmonicsOnly.vharm = harmonicsOnly.aharm = true;
    HarmonicsData withThd = harmonicsOnly;
    withThd.thdV = true;
    withThd.kFactor = true;
    // The logger and recorder cases have the same data but different results: the logger clears
    // and locks THD and TDD, while the recorder keeps THD ticked but locked and leaves TDD
    // available. A box can thus be ticked and disabled at once.
    const Case cases[] = {
        { "interharmonics only", Instrument::AnalyserQ56, interOnly, ArmHistogram,
            { { CheckInterarm, true, true }, { ArmTHD, false, false }, { ArmTDD, false, false },
                { CheckKFactorA, false, true } } },
        { "logger without THD", Instrument::Logger6280, harmonicsOnly, ArmHistogram,
            { { ArmTHD, false, false }, { ArmTDD, false, false }, { Arm0, false, false },
                { CheckInterarm, false, false } } },
        { "recorder without THD", Instrument::Recorder6250, harmonicsOnly, ArmHistogram,
            { { ArmTHD, true, false }, { ArmTDD, false, true }, { Arm0, false, false },
                { Arm0 + 1, false, false } } },
        { "phase angle", Instrument::AnalyserQ56, withThd, ArmPhaseAngle,
            { { ArmTHD, false, false }, { CheckKFactorA, false, false }, { Arm0, false, false },
                { ArmPhaseAngle, true, true } } },
        { "no orders", Instrument::AnalyserQ56, HarmonicsData {}, ArmHistogram,
            { { Arm0 + 3, false, false }, { ArmRest, false, false } } },
    };
    for (const Case& c : cases) {
        // The rules change the options in place, so every case needs a fresh set.
        HarmonicsOptions o = initialHarmonicsOptions();
        o[ArmPhaseAngle] = { false, true, true };
        // Without this the phase angle case would run with two views ticked, as the histogram is
        // on initially.
        o[ArmHistogram].checked = c.view == ArmHistogram;
        o[std::size_t(c.view)].checked = true;
        applyHarmonicsRules(o, c.data, c.instrument);
        for (const auto& [box, isChecked, isEnabled] : c.expected) {
            EXPECT_EQ(o[std::size_t(box)].checked, isChecked) << c.name << " box " << box;
            EXPECT_EQ(o[std::size_t(box)].enabled, isEnabled) << c.name << " box " << box;
        }
    }

    // Back from Phase Angle: THD and order 0 enabled but left unchecked.
    HarmonicsOptions o = initialHarmonicsOptions();
    // The same options go through the rules twice, because the check is about what the first pass
    // leaves behind; a fresh set would have THD ticked.
    o[ArmHistogram].checked = false;
    o[ArmPhaseAngle].checked = true;
    applyHarmonicsRules(o, withThd, Instrument::AnalyserQ56);
    o[ArmPhaseAngle].checked = false;
    o[ArmHistogram].checked = true;
    applyHarmonicsRules(o, withThd, Instrument::AnalyserQ56);
    EXPECT_TRUE(o[ArmTHD].enabled);
    EXPECT_FALSE(o[ArmTHD].checked);
    EXPECT_TRUE(o[Arm0].enabled);
    EXPECT_TRUE(o[CheckKFactorA].enabled);
}

TEST(HarmonicsTitles, AxisTitlesByWiringNamingAndMode)
{
    struct Case {
        Instrument instrument;
        std::int32_t wiring;
        char naming;
        std::int32_t mode;
        int chart;
        int kind; // 0 harmonics, 1 power, 2 phase angle, 3 power phase angle
        const char* title;
    };
    // Wiring 1 reads L12 on one instrument and L1N on another, so the wiring only has a meaning
    // together with the instrument. Mode 2 gives RMS for harmonics but %RMS for power. Chart 5 is
    // the current of L2, and power chart 3 is the total.
    const Case cases[] = {
        { Instrument::AnalyserQ56, 1, 'E', 2, 0, 0, "RMS L12 (V)" },
        { Instrument::AnalyserQ56, 0, 'E', 0, 5, 0, "%H1 L2 (A)" },
        { Instrument::ClampMeter582, 1, 'E', 1, 0, 0, "%RMS L1N (V)" },
        { Instrument::AnalyserQ56, 0, 'E', 0, 1, 1, "L2N %H1 (W)" },
        { Instrument::AnalyserQ56, 1, 'U', 0, 2, 1, "CA %H1 (W)" },
        { Instrument::Logger6280, 1, 'U', 0, 3, 1, "Total %H1 (W)" },
        { Instrument::AnalyserQ56, 0, 'E', 2, 2, 1, "L3N %RMS (W)" },
        { Instrument::ClampMeter582, 5, 'E', 0, 0, 2, "L1N - V (\u00BA)" },
        { Instrument::AnalyserQ56, 0, 'E', 0, 0, 3, "L1N (\u00BA)" },
    };
    for (const Case& c : cases) {
        Configuration config;
        config.instrumentType = c.instrument;
        config.Topol = c.wiring;
        config.NomFa = c.naming;
        config.Armon = c.mode;
        const charts::BuilderTexts& texts = charts::englishBuilderTexts();
        // The last argument of phaseAngleAxisTitle selects the power form, which leaves out the
        // quantity: "L1N (º)" instead of "L1N - V (º)".
        const QString title = c.kind == 0 ? charts::harmonicsAxisTitle(config, texts, c.chart)
            : c.kind == 1                 ? charts::powerHarmAxisTitle(config, texts, c.chart)
                          : charts::phaseAngleAxisTitle(config, texts, c.chart, c.kind == 3);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
    }
}

// Fixture for power chart 1, with two sets of records on channel 1: THD averages of 9 and then 10,
// a K-factor of 1.5, and orders 1, 3 and 5 at 100, 8 and 4.
class PowerHarmonicsPage : public ::testing::Test {
protected:
    PowerHarmonicsPage()
    {
        log.config.instrumentType = Instrument::AnalyserQ56;
        for (int i = 0; i < 2; ++i) {
            log.add(harmonics(94, buildertest::at(i), 1, { 0, 100, 0, 8, 0, 4 }));
            log.add(single(104, buildertest::at(i), 1, 9.0f + float(i)));
            log.add(single(54, buildertest::at(i), 1, 1.5f));
        }
        data.wharm = data.thdw = data.kFactor = true;
        options = charts::initialPowerHarmOptions();
    }
    void build()
    {
        charts::GraficarPowerHarm(
            plot, log.context(), options, data, 1, buildertest::at(0), buildertest::at(10), true);
    }
    bool& checked(int box) { return options[std::size_t(box)].checked; }

    TestLog log;
    charts::PowerHarmData data;
    PowerHarmOptions options;
    platform::Chart plot;
};

TEST_F(PowerHarmonicsPage, SpectrumPositionsKThdAndOrders)
{
    // Power has no TDD position, so THD moves up to 1 and order n stands at n + 2, which puts
    // order 3 at 5.
    checked(charts::CheckKFactorW) = true;
    build();
    ASSERT_EQ(plot.seriesCount(), 3);
    EXPECT_EQ(spectrumAt(plot, 0).label, QStringLiteral("K-Factor W"));
    EXPECT_DOUBLE_EQ(spectrumAt(plot, 0).avg, 1.5);
    const Position thd = spectrumAt(plot, 1);
    EXPECT_EQ(thd.label, QStringLiteral("THD"));
    EXPECT_DOUBLE_EQ(thd.avg, 9.5);
    EXPECT_DOUBLE_EQ(thd.max, 12.0); // the records' own extremes: 9 + 2, 10 + 2
    // 9 - 2, from the first record. The voltage and current charts take their THD extremes from
    // the averages instead.
    EXPECT_DOUBLE_EQ(thd.min, 7.0);
    EXPECT_DOUBLE_EQ(spectrumAt(plot, 5).avg, 8.0); // order 3
    EXPECT_EQ(plot.leftAxis().title(), QStringLiteral("L2N %H1 (W)"));
}

TEST_F(PowerHarmonicsPage, LoggerKeepsThePhasesPowerAtTheCurrentBits)
{
    // THD W of phases 1 to 4 at bits 4 to 7: chart 1 reads bit 5, in both views.
    TestLog logger;
    // A log of its own, because the fixture's records carry THD on channel 1 and would hide a
    // builder that reads the wrong bit. Here bit 1 is empty.
    logger.config.instrumentType = Instrument::Logger6280;
    for (int i = 0; i < 2; ++i)
        logger.add(buildertest::measurement(104, buildertest::at(i), 0xF0, 3.0f + float(i)));
    data = {};
    data.thdw = true;
    options = charts::initialPowerHarmOptions();
    // Captures by reference, so the second call sees the view boxes changed in between.
    const auto buildLogger = [&] {
        charts::GraficarPowerHarm(plot, logger.context(), options, data, 1, buildertest::at(0),
            buildertest::at(10), true);
    };
    buildLogger();
    const Position thd = spectrumAt(plot, 1);
    EXPECT_EQ(thd.label, QStringLiteral("THD"));
    EXPECT_DOUBLE_EQ(thd.avg, 53.5); // 3 and 4, plus 10 per channel at channel 5
    checked(charts::ArmWHistogram) = false;
    checked(charts::ArmWTimeEvol) = true;
    buildLogger();
    ASSERT_GE(plot.seriesCount(), 1);
    EXPECT_EQ(plot.series(0).title(), QStringLiteral("THD"));
    ASSERT_EQ(plot.series(0).count(), 2u);
    // The time view keeps the records apart: the second one gives 4 + 50 = 54.
    EXPECT_DOUBLE_EQ(plot.series(0).y(1), 54.0);
}

TEST_F(PowerHarmonicsPage, TimeEvolutionAndPhaseAngleDefaultsShowInTheSameRun)
{
    // With no order ticked the phase angle view would be empty, so the builder falls back to order
    // 1.
    for (int n = 0; n <= 12; ++n)
        checked(charts::ArmW0 + n) = false;
    checked(charts::ArmWHistogram) = false;
    checked(charts::ArmWPhaseAngle) = true;
    build();
    EXPECT_TRUE(checked(charts::ArmW0 + 1));
    // One line and the helper. The default is drawn by the very build that ticks it, unlike in the
    // time view of the other page.
    ASSERT_EQ(plot.seriesCount(), 2);
    EXPECT_EQ(plot.series(0).title(), QStringLiteral("Order 1"));
    EXPECT_EQ(plot.series(0).color(), platform::colorFromBgr(charts::color::Green));
    EXPECT_DOUBLE_EQ(plot.series(0).y(0), 10.0);
    EXPECT_EQ(plot.series(1).title(), QStringLiteral("auxFaseW"));

    checked(charts::ArmW0 + 1) = false;
    checked(charts::ArmWPhaseAngle) = false;
    checked(charts::ArmWTimeEvol) = true;
    data.thdw = false; // THD would be the choice otherwise
    build();
    // The fallback depends on the view: order 3 here, order 1 for phase angles.
    EXPECT_TRUE(checked(charts::ArmW0 + 3));
    EXPECT_FALSE(checked(charts::ArmWTHD));
    ASSERT_EQ(plot.seriesCount(), 2);
    EXPECT_EQ(plot.series(0).title(), QStringLiteral("Order 3"));
    EXPECT_EQ(plot.series(0).color(), platform::colorFromBgr(charts::color::Blue));
    EXPECT_DOUBLE_EQ(plot.series(0).y(1), 8.0);
}

} // namespace
