/*
 * Checks the text that a chart cursor shows and the box that holds it. The first cases build a
 * context with contextOf, make entries with readout and compare what compose returns with the
 * expected lines. The context's page number decides how the cursor position is written and which
 * entries get a line, so the same entries can read differently from page to page. The later cases
 * work on a real Chart: entries are read from its series at a given time, and the box is added,
 * laid out and removed.
 */
#include "charts/CursorReadout.h"
#include "charts/ReadoutBox.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/UnbalanceVn.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "platform/core/FormatDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using charts::ReadoutContext;
using charts::ReadoutSeries;

using V = platform::SeriesValues;

// The entry is marked as read exactly at the cursor. Without a role it counts as neither maximum,
// average nor minimum, even when its title says Min, so whether it gets a line then depends on the
// page and the title.
ReadoutSeries readout(
    const char* title, double value, platform::SeriesRole role = {}, QString label = {})
{
    // Titles are decoded as UTF-8 because some hold characters outside Latin-1, such as the ∆ of
    // ∆V/V.
    return { QString::fromUtf8(title), value, true, std::move(label), 10, role };
}

// 3 March 2026 10:20:30, the cursor of the time-chart cases.
double cursorTime()
{
    // The date is fixed and valid, so the optional result can be dereferenced without a check.
    return *platform::encodeDateTime(2026, 3, 3, 10, 20, 30);
}

// The unit of x depends on the page: a date-time in days, seconds or milliseconds of a capture, or
// a harmonic order. Fields not set here keep their defaults, and the cases rely on that: the
// minimum and the channel boxes count as shown until a case clears them.
ReadoutContext contextOf(int page, double x = cursorTime(), char separator = '.')
{
    ReadoutContext c;
    c.page = page;
    c.x = x;
    c.formats.decimalSeparator = separator;
    return c;
}

QString compose(const ReadoutContext& context, const std::vector<ReadoutSeries>& series)
{
    return charts::composeReadout(context, series);
}

// The read-out separates its lines by a carriage return and ends without one, so a single part
// comes back unchanged.
QString lines(std::initializer_list<const char*> parts)
{
    QStringList list;
    for (const char* p : parts)
        list << QString::fromUtf8(p);
    return list.join(QLatin1Char('\r'));
}

TEST(CursorReadout, GroupsMaximumAverageMinimumByPlace)
{
    // The L1 entries are given as minimum, average, maximum and must come out in the opposite
    // order, before L2. Marca and Dip have no role and give no line here.
    const std::vector<ReadoutSeries> series { readout("L1 Min", 1, { V::Minimum }),
        readout("L1 Avg", 2, { V::Average }), readout("L1 Max", 3, { V::Maximum }),
        readout("L2 Max", 4.5, { V::Maximum }), readout("Marca", 9), readout("Dip", 9) };
    EXPECT_EQ(compose(contextOf(7), series),
        lines({ "Time: 03/03/2026 10:20:30", "L1 Max 3", "L1 Avg 2", "L1 Min 1", "L2 Max 4.5" }));

    // The comma changes the value 4.5 to 4,5 but leaves the date and time as they are. With the
    // minimum switched off, only the L1 Min line goes.
    ReadoutContext c = contextOf(7, cursorTime(), ',');
    c.minimumShown = false;
    EXPECT_EQ(compose(c, series),
        lines({ "Time: 03/03/2026 10:20:30", "L1 Max 3", "L1 Avg 2", "L2 Max 4,5" }));
}

TEST(CursorReadout, PlacesPerPageFirstOrLastWins)
{
    // Eight maxima compete for the seven places of page 8. The first seven keep theirs and the
    // eighth is dropped.
    std::vector<ReadoutSeries> eight;
    for (int i = 1; i <= 8; ++i)
        eight.push_back({ QStringLiteral("P%1 Max").arg(i), double(i), true, {}, 1, { V::Maximum } });
    const QString power = compose(contextOf(8), eight);
    EXPECT_TRUE(power.contains("P7 Max 7"));
    EXPECT_FALSE(power.contains("P8 Max"));

    // x is a number of days: 0.5 / 1440 is 30 seconds and 2 / 86400 is 2 more, which reads as
    // 00:32. Page 5 has one place for a minimum, and there the later entry replaces the earlier
    // one, so B Min stays.
    ReadoutContext profile = contextOf(5, 0.5 / 1440.0 + 2.0 / 86400.0); // 00:32 after the event
    const QString text =
        compose(profile, { readout("A Min", 1, { V::Minimum }), readout("B Min", 2, { V::Minimum }) });
    EXPECT_EQ(text, lines({ "Time: 00:32", "B Min 2" }));
}

TEST(CursorReadout, SkipsSeriesWithoutAValueAndReservedTitles)
{
    // An entry with no value gives no line although its role has a place. The title "ignorar Max"
    // is left out despite its maximum role. Pages 0 and 18 give an empty text, without even the
    // time line.
    ReadoutSeries before { "L2 Max", std::nullopt, false, {}, 3, { V::Maximum } };
    const std::vector<ReadoutSeries> series { before, readout("ignorar Max", 5, { V::Maximum }),
        readout("Superior", 3) };
    EXPECT_EQ(compose(contextOf(8), series), "Time: 03/03/2026 10:20:30");
    EXPECT_EQ(compose(contextOf(0), series), "");
    EXPECT_EQ(compose(contextOf(18), series), "");
}

// A line's place is what its series shows, whatever its title reads in the user's language.
TEST(CursorReadout, VoltsAmpsTrimsTitlesAndPlacesLinesByWhatTheSeriesShows)
{
    // The spaces around the first title are trimmed. "Max of L1" has the minimum role and so
    // stands after the average, while "L1 Min" has no role and gets no line.
    const std::vector<ReadoutSeries> series { readout("  L1 Mittel  ", 230, { V::Average }),
        readout("Max of L1", 228, { V::Minimum }), readout("L1 Min", 1) };
    EXPECT_EQ(compose(contextOf(2), series),
        lines({ "Time: 03/03/2026 10:20:30", "L1 Mittel 230", "Max of L1 228" }));
}

// The prefix of a line is the one of the exponent the log window keeps for the series' kind,
// whatever its title: the titles "V Out", "V phi" and "Harmonic Pollution" never held the
// captions "V out", "Phi" and "Harm Pollution" the prefix was looked up by.
TEST(CursorReadout, UnitPrefixesByTheSeriesKind)
{
    // The table is read as one run of positions, row times eight plus column: 8 * 8 + 1 = 65 and 7
    // * 8 + 5 = 61. The cases below all use chart 1.
    std::int32_t exponents[11][8] {};
    exponents[0][1] = 3; // Power block 0, chart 1
    exponents[1][1] = 6; // Power block 1
    exponents[2][1] = 6; // Power block 2
    exponents[8][1] = 6; // Energy position 65 = 64 + 1 (active)
    exponents[7][5] = 9; // Energy position 61 = 60 + 1 (reactive)
    std::int32_t voltsAmps[11][8] {};
    voltsAmps[0][1] = 3; // in, out and crest factor
    voltsAmps[5][1] = 6; // RMS values
    voltsAmps[6][1] = 3; // phase angles
    struct Case {
        int page;
        const char* title;
        int kind;
        const char* ending;
    } cases[] = {
        { 8, "W Max", PActiva::KindTag, "W Max 2k" },
        { 8, "PF Max", PF_Classic::KindTag, "PF Max 2" },
        { 8, "Cos Phi Max", CosenoPhi::KindTag, "Cos Phi Max 2" },
        { 8, "Harmonic Power Max", HarmDistortion::KindTag, "Harmonic Power Max 2" },
        { 8, "Power Unbalance Max", UnbalancePower::KindTag, "Power Unbalance Max 2M" },
        { 8, "Harmonic Pollution Max", HarmPollution::KindTag, "Harmonic Pollution Max 2M" },
        { 10, "Wirkenergie Max", EActiva::KindTag, "Wirkenergie Max 2M" },
        { 10, "Reactive Energy Max", EReactiva::KindTag, "Reactive Energy Max 2" },
        { 2, "V Out Max", Vout::KindTag, "V Out Max 2k" },
        { 2, "Vrms ph-n Max", RMSVoltPhN::KindTag, "Vrms ph-n Max 2M" },
        { 2, "V phi Max", MedidaPhi::KindTag, "V phi Max 2k" },
        { 2, "DC Max", MedidaDC::KindTag, "DC Max 2M" },
    };
    // Each case has a single entry, so its line is the last one and endsWith can ignore the time
    // line. The value itself is not rescaled: 2 with exponent 3 reads 2k, and with exponent 6 it
    // reads 2M.
    for (const Case& c : cases) {
        ReadoutContext context = contextOf(c.page);
        context.chart = 1;
        context.exponents = c.page == 2 ? voltsAmps : exponents;
        EXPECT_TRUE(
            compose(context, { readout(c.title, 2, { V::Maximum, c.kind }) }).endsWith(c.ending))
            << c.title;
    }
}

TEST(CursorReadout, TransientTimeInSecondsOrMilliseconds)
{
    // For instrument '1' x is in milliseconds, and 12.3456 gives 12msec 345usec with the rest cut
    // off, not rounded up to 346. For the default instrument x is in seconds, and the decimal
    // separator shows only when the milliseconds have a fraction, as in 250,5.
    ReadoutContext recorder = contextOf(6, 12.3456);
    recorder.instrumentType = '1';
    EXPECT_EQ(compose(recorder, {}), "12msec 345usec");
    EXPECT_EQ(compose(contextOf(6, 2.25), {}), "2sec 250msec");
    EXPECT_EQ(compose(contextOf(6, 2.25, ','), {}), "2sec 250msec");
    EXPECT_EQ(compose(contextOf(6, 2.2505, ','), {}), "2sec 250,5msec");
    // Both "Channel 1" entries fall on the same place and the later one, B, wins. The line with a
    // role comes before it although it was given last.
    const QString text = compose(contextOf(6, 1.0),
        { readout("Channel 1 A", 1), readout("Channel 1 B", 2), readout("Channel Max", 3, { V::Maximum }) });
    EXPECT_EQ(text, lines({ "1sec 0msec", "Channel Max 3", "Channel 1 B 2" }));
}

// A recorder's capture of its second input reads out as that input, NG, when its box is ticked;
// the other instruments keep the line of the channel named with a 1.
TEST(CursorReadout, RecorderCaptureOfEitherInputReadsItsOwnLine)
{
    const struct {
        char instrument;
        const char* title;
        bool boxTicked;
        const char* line; // none: the time alone
    } cases[] = {
        { '1', "NG(V)", true, "NG(V) 2.5" },
        { '1', "NG(V)", false, nullptr },
        { '1', "L1N(V)", true, "L1N(V) 2.5" },
        { '4', "NG(V)", true, nullptr },
        { 'F', "L1N(V)", true, "L1N(V) 2.5" },
    };
    for (const auto& c : cases) {
        ReadoutContext context = contextOf(6, 1.0);
        context.instrumentType = c.instrument;
        context.channelNames = { "L1N(V)", "L2N(V)", "L3N(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)",
            "N(A)" };
        // Both inputs follow the same tick, so an unticked case hides L1N as well as NG.
        context.channelShown[0] = context.channelShown[3] = c.boxTicked;
        const QString text = compose(context, { readout(c.title, 2.5) });
        const QStringList shown = text.split(QLatin1Char('\r'));
        // One line means the time alone. A wrong count does not stop the test, so the size is
        // checked again before shown[1] is read.
        EXPECT_EQ(shown.size(), c.line ? 2 : 1) << c.instrument << " " << c.title;
        if (c.line && shown.size() == 2) {
            EXPECT_EQ(shown[1], QString::fromLatin1(c.line)) << c.instrument << " " << c.title;
        }
    }
}

TEST(CursorReadout, FlickerDirectLinesThenVoltageChangeGroups)
{
    // The direct lines come first although the voltage change entries were given before them. Two
    // entries share the ∆V/V minimum place and here the first one stays, unlike on page 5. Plt is
    // left out for instrument '1' and shown for 'F', where its value is read although it is not
    // marked exact.
    ReadoutContext c = contextOf(12);
    c.instrumentType = '1';
    const std::vector<ReadoutSeries> series { readout("∆V/V Min", 1, { V::Minimum, DVV::KindTag }),
        readout("∆V/V Min 2", 2, { V::Minimum, DVV::KindTag }),
        readout("Pst", 0.5, { V::Samples, Pst::KindTag }),
        { "Plt", 0.7, false, {}, 2, { V::Samples, Plt::KindTag } },
        readout("PInst", 0.1, { V::Samples, PInst::KindTag }) };
    EXPECT_EQ(compose(c, series),
        lines({ "Time: 03/03/2026 10:20:30", "Pst 0.5", "PInst 0.1", "∆V/V Min 1" }));
    c.instrumentType = 'F';
    EXPECT_TRUE(compose(c, series).contains("Plt 0.7"));
}

TEST(CursorReadout, SpectrumHeadingsAndHarmonicsLines)
{
    // The heading comes from the label of the bars: a number becomes "Order 5", while a text such
    // as THD or K-Factor W stands as it is. Without the spectrum flag the same page writes the
    // time of day, with no date.
    ReadoutContext c = contextOf(19, 5);
    c.spectrum = true;
    const std::vector<ReadoutSeries> bars { readout("Min", 1, { V::Minimum }, "5"),
        readout("Max", 4, { V::Maximum }, "5") };
    EXPECT_EQ(compose(c, bars), lines({ "Order 5", "Max 4", "Min 1" }));
    EXPECT_EQ(compose(c, { readout("Avg", 3, { V::Average }, "THD") }), lines({ "THD", "Avg 3" }));
    c.minimumShown = false; // an unchecked Min still reads, among the direct lines
    EXPECT_EQ(compose(c, bars), lines({ "Order 5", "Min 1", "Max 4" }));
    ReadoutContext power = contextOf(15, 2);
    power.spectrum = true;
    EXPECT_EQ(compose(power, { readout("Max", 1, { V::Maximum }, "K-Factor W") }),
        lines({ "K-Factor W", "Max 1" }));
    ReadoutContext time = contextOf(19);
    EXPECT_EQ(compose(time, {}), "Time: 10:20:30");
}

TEST(CursorReadout, ChannelPagesFollowTheChannelBoxes)
{
    // On page 16 x is in seconds, so 3.5 reads 3sec 500msec, and clearing box 1 drops L2(V). Page
    // 20 takes a date-time and adds the milliseconds; NoName matches none of the channel names and
    // gets no line. Page 17 goes by role instead, maximum before minimum.
    ReadoutContext c = contextOf(16, 3.5);
    c.channelNames = { "L1(V)", "L2(V)", "L3(V)", "N(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)" };
    c.channelShown[1] = false;
    EXPECT_EQ(compose(c, { readout("L1(V)", 1), readout("L2(V)", 2) }), lines({ "3sec 500msec", "L1(V) 1" }));
    ReadoutContext wave = c;
    wave.page = 20;
    wave.x = *platform::encodeDateTime(2026, 3, 3, 10, 20, 30, 5);
    EXPECT_EQ(compose(wave, { readout("NoName", 1) }), "Time: 10:20:30 5msec");
    ReadoutContext inrush = contextOf(17, 1.5);
    EXPECT_EQ(compose(inrush, { readout("A Min", 1, { V::Minimum }), readout("A Max", 2, { V::Maximum }) }),
        lines({ "Time: 1sec 500msec", "A Max 2", "A Min 1" }));
}

TEST(CursorReadout, BoxStandsAwayFromTheCursor)
{
    // The box is placed at the quarter point of the half without the cursor: at 10 on an axis from
    // 0 to 100 that is 75, at 90 it is 25.
    EXPECT_EQ(charts::readoutBoxX(10, 0, 100), 75);
    EXPECT_EQ(charts::readoutBoxX(50, 0, 100), 25); // the middle counts as the right half
    EXPECT_EQ(charts::readoutBoxX(90, 0, 100), 25);
}

TEST(ReadoutBox, EachSeriesIsReadAtItsOwnTime)
{
    platform::Chart chart;
    platform::ChartSeries& dense = chart.addSeries(platform::SeriesKind::Line);
    dense.setTitle("A Max");
    dense.setData({ 1, 2, 3, 4 }, { 10, 20, 30, 40 });
    platform::ChartSeries& sparse = chart.addSeries(platform::SeriesKind::Line);
    sparse.setTitle("B Max");
    sparse.setData({ 2.5 }, { 7 });
    // The result is an index, with -1 for a time before the first point. A time past the end gives
    // the last point.
    EXPECT_EQ(charts::lastPointAtOrBefore(dense, 0.5), -1);
    EXPECT_EQ(charts::lastPointAtOrBefore(dense, 3), 2);
    EXPECT_EQ(charts::lastPointAtOrBefore(dense, 9), 3);

    // A series without a value at this time still has its entry, so the entries keep the order and
    // number of the chart's series.
    const std::vector<ReadoutSeries> read = charts::readoutSeriesAt(chart, 2);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].value, 20);
    EXPECT_TRUE(read[0].exact);
    EXPECT_FALSE(read[1].value); // before its first point: no line

    // Showing the box a second time must replace the first one: two value series and one box make
    // three, and the removal then finds just one.
    for (int i = 0; i < 2; ++i)
        charts::showReadoutBox(chart, 2, "Time: x");
    EXPECT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.series(2).label(0), "Time: x");
    EXPECT_EQ(charts::removeReadoutBoxes(chart), 1);
}

// Log windows tiled side by side give narrow charts: a read-out at a quarter of the axis stood
// over the axis' values and title. Where the plot holds the box, whole or set in columns, it
// stands inside the plot; only a box larger than the plot reaches over the axes.
TEST(ReadoutBox, StaysInsideThePlotWhereItFits)
{
    const QString text = QStringLiteral("Time: 03/03/2026 10:20:30\rL1 Max 231.5\rL1 Avg 230.2\rL1 Min 228.9");
    const QSize sizes[] = { { 260, 300 }, { 330, 200 }, { 512, 120 }, { 1000, 73 } };
    // The axis runs from 1 to 4, so 1.2 and 3.8 put the cursor in different halves and the box is
    // tried on both sides.
    for (const QSize size : sizes)
        for (const double cursor : { 1.2, 3.8 }) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at " << cursor);
            platform::Chart chart;
            chart.resize(size);
            platform::ChartSeries& line = chart.addSeries(platform::SeriesKind::Line);
            line.setTitle("L1 Max");
            line.setData({ 1, 2, 3, 4 }, { 228, 231, 229, 230 });
            chart.leftAxis().setTitle(QStringLiteral("L1N (V)"));
            // The box is added before the image is rendered, and its place and the plot rectangle
            // are read afterwards, so both belong to the same layout.
            charts::showReadoutBox(chart, cursor, text);
            (void)chart.toImage(size);
            const platform::ChartSeries* box = nullptr;
            for (int i = 0; i < chart.seriesCount(); ++i)
                if (chart.series(i).title() == platform::kTitleMarca)
                    box = &chart.series(i);
            ASSERT_NE(box, nullptr);
            const std::optional<QRectF> place = box->markBox(0);
            ASSERT_TRUE(place.has_value());
            const QRectF plot(chart.plotRect());
            // The check applies only when the box fits in both directions. The half pixel of slack
            // allows for plotRect being in whole pixels while the box is not.
            if (place->width() <= plot.width() && place->height() <= plot.height()) {
                EXPECT_TRUE(plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(*place))
                    << "box " << place->left() << "," << place->top() << " " << place->width()
                    << "x" << place->height() << ", plot " << plot.left() << "," << plot.top()
                    << " " << plot.width() << "x" << plot.height();
            }
        }
}

} // namespace

// A record time summed from ten-minute intervals lies a rounding step after its second: the
// read-out at that second names the record and its value, not the one before it.
TEST(ReadoutBox, AReadoutAtASecondTakesTheRecordSummedOntoIt)
{
    // Ten minutes as a fraction of a day, the unit of the time axis.
    const double interval = 10.0 / 1440;
    const double eightAm = 45370.0 + 8.0 / 24;
    const double summed = eightAm + interval + interval; // 45370.347222222226
    const double given = 45370.0 + (8 * 60 + 20) / 1440.0; // 08:20 as typed
    // Without this rounding difference the cases below would pass for a plain comparison too, so
    // the test stops if it does not occur.
    ASSERT_GT(summed, given);
    platform::Chart chart;
    platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
    s.setTitle("A Max");
    s.setData({ eightAm + interval, summed, summed + interval }, { 1, 2, 3 });
    // Point 1 is found although its x is slightly greater than the time asked for, and also from
    // the next smaller double. A whole millisecond earlier is outside the tolerance and gives
    // point 0.
    EXPECT_EQ(charts::lastPointAtOrBefore(s, given), 1);
    EXPECT_EQ(charts::lastPointAtOrBefore(s, std::nextafter(given, 0.0)), 1);
    EXPECT_EQ(charts::lastPointAtOrBefore(s, given - 1.0 / 86'400'000), 0);
    const std::vector<ReadoutSeries> read = charts::readoutSeriesAt(chart, given);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].value, 2);
    EXPECT_TRUE(read[0].exact);
    // The time returned is the one stored with the record, not the time that was asked for.
    EXPECT_EQ(charts::readoutRecordTime(chart, given), summed);
}
