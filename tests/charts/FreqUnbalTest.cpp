/*
 * Checks the frequency and unbalance charts: axis titles, the default choice of boxes, the axis
 * given to interruption labels, and the agreement between the builder's kinds and the page's
 * boxes. The fixture's addKind() feeds both the log and the record counts, check() sets the boxes,
 * and build() draws one of the page's charts by index. Building can tick or clear boxes in the
 * shared options, so tests that need a known choice call check() before each build. The last test
 * needs no log and compares two tables directly.
 */
#include "charts/FreqUnbal.h"

#include "BuilderTestLog.h"
#include "model/Interrupcion.h"
#include "model/KindFacts.h"
#include "model/RecordKinds.h"
#include "model/UnbalanceVn.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace buildertest;
using charts::FreqUnbalOptions;

class FreqUnbalPage : public ::testing::Test {
protected:
    // Ten records of `tag` a minute apart, maximum base + 1, average base, minimum base - 1.
    void addKind(std::uint8_t tag, float base)
    {
        // The three values are distinct, so a mix-up of maximum, average and minimum shows. The
        // cast is unchecked: `tag` must name a kind whose record is an UnbalanceVn.
        for (int i = 0; i < 10; ++i) {
            auto* r = static_cast<UnbalanceVn*>(MakeRecord(tag).release());
            r->time = at(i);
            r->maxValue = base + 1;
            r->avgValue = base;
            r->minValue = base - 1;
            log.add(r);
        }
        countKind(counts, tag, 10);
    }

    void build(int index)
    {
        charts::BuilderContext& context = log.context(at(0), at(9));
        context.recordCounts = &counts;
        charts::GraficarFreqUnbal(chart, context, options, index, at(0), at(9));
    }

    void check(std::initializer_list<int> boxes)
    {
        // Clears the whole choice first, including what an earlier build ticked, so that exactly
        // the listed boxes are set.
        options = {};
        for (int b : boxes)
            options[std::size_t(b)] = true;
    }

    TestLog log;
    RecordCountArray counts {};
    FreqUnbalOptions options {};
    platform::Chart chart;
};

TEST_F(FreqUnbalPage, AxisTitlesFollowTheRowsAndTheirCommas)
{
    addKind(6, 50.01f); // 10-s frequency
    addKind(85, 1.2f); // unbalance Vn
    addKind(132, 0.1f); // frequency tolerance in per cent
    addKind(121, 5.0f); // positive-sequence current
    // A single space stands for an axis without a caption. With two boxes on the right axis the
    // expected title is the tolerance's alone, whereas the frequency captions on the left are
    // joined by commas.
    struct Case {
        std::initializer_list<int> boxes;
        int chart;
        const char* left;
        const char* right;
    } cases[] = {
        // Frequency is checked but not in the log: its comma stays, its text does not.
        { { charts::CheckFrequency, charts::CheckFrequency10s }, 0, " , Frequency 10s(Hz)", " " },
        { { charts::CheckFrequency10s }, 0, " Frequency 10s(Hz)", " " },
        { { charts::CheckUnbalVn }, 0, " ", "Unbalance (%)" },
        { { charts::CheckUnbalVn, charts::CBHzTolPerc }, 0, " ", "Hz tol%" },
        { { charts::CheckSequenceApos }, 1, "Unbalance (A)", " " },
    };
    for (const Case& c : cases) {
        check(c.boxes);
        build(c.chart);
        EXPECT_EQ(chart.leftAxis().title(), QString::fromUtf8(c.left));
        EXPECT_EQ(chart.rightAxis().title(), QString::fromUtf8(c.right));
        // Labels are shown just when the left axis has a caption. The string_view makes this a
        // comparison of text; comparing the bare pointers would not be.
        EXPECT_EQ(chart.leftAxis().labelsVisible(), std::string_view(c.left) != " ");
    }

    // Now that plain frequency records exist too, the same two boxes give both texts around the
    // comma.
    addKind(70, 50.0f);
    check({ charts::CheckFrequency, charts::CheckFrequency10s });
    build(0);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Frequency(Hz), Frequency 10s(Hz)"));
    const platform::ChartSeries* avg = findSeries(chart, QStringLiteral("Frequency 10s Avg"));
    ASSERT_TRUE(avg);
    EXPECT_EQ(avg->count(), 10u);
    // The expected value is widened from the float 50.01f, because the double 50.01 is a slightly
    // different number and would fail.
    EXPECT_DOUBLE_EQ(avg->y(0), double(50.01f)); // never scaled
    EXPECT_EQ(avg->verticalAxis(), platform::ChartAxisId::Left);
    ASSERT_TRUE(findSeries(chart, QStringLiteral("Frequency Max")));
}

TEST_F(FreqUnbalPage, DefaultChoiceChecksTheMainKindsTheLogHolds)
{
    addKind(70, 50.0f);
    addKind(85, 1.0f);
    addKind(121, 5.0f);
    // No box is ticked at this point, so the builder chooses for itself. The sequence current is
    // ticked as well although chart 0 is the one drawn.
    build(0);
    FreqUnbalOptions expected {};
    expected[charts::CheckFrequency] = expected[charts::CheckUnbalVn] =
        expected[charts::CheckSequenceApos] = true;
    EXPECT_EQ(options, expected);

    // A checked box of an absent main kind is cleared; others stay as they are.
    check({ charts::CheckSequenceVpos, charts::CheckUnbalVz });
    // Neither kind is in the log; only the positive-sequence voltage counts as a main kind, so
    // only its box is cleared.
    build(1);
    EXPECT_FALSE(options[charts::CheckSequenceVpos]);
    EXPECT_TRUE(options[charts::CheckUnbalVz]);
}

TEST_F(FreqUnbalPage, InterruptionMarksOfChannelZeroTakeTheAxesInUse)
{
    addKind(70, 50.0f);
    addKind(85, 1.0f);
    addKind(89, 230.0f);
    // Two interruptions at the same minute differ only in channel. Counting one band per chart
    // then proves that channel 2's was left out.
    for (int channel : { 0, 2 }) {
        auto* r = event<Interrupcion>(Interrupcion::KindTag, at(3), channel);
        r->duration = 2 * kMinute;
        log.add(r);
    }
    // Frequency alone puts the labels on the right axis, while unbalance, alone or together with
    // frequency, puts them on the left.
    struct Case {
        std::initializer_list<int> boxes;
        int chart;
        // Where the duration labels go: an axis with the range the bands are sized by.
        platform::ChartAxisId labels;
    } cases[] = {
        { { charts::CheckFrequency }, 0, platform::ChartAxisId::Right },
        { { charts::CheckUnbalVn }, 0, platform::ChartAxisId::Left },
        { { charts::CheckFrequency, charts::CheckUnbalVn }, 0, platform::ChartAxisId::Left },
        { { charts::CheckSequenceVpos }, 1, platform::ChartAxisId::Left },
        { { charts::CheckFrequency }, 1, platform::ChartAxisId::Right },
    };
    for (const Case& c : cases) {
        check(c.boxes);
        build(c.chart);
        int bands = 0;
        // Starts at null for each case, because every build replaces the series and a pointer from
        // the previous chart must not be reused.
        const platform::ChartSeries* labels = nullptr;
        for (int i = 0; i < chart.seriesCount(); ++i) {
            bands += chart.series(i).title() == QStringLiteral("Interr");
            if (chart.series(i).title() == QStringLiteral("LabelDuracion"))
                labels = &chart.series(i);
        }
        EXPECT_EQ(bands, 1); // channel 0's only
        ASSERT_TRUE(labels);
        EXPECT_EQ(labels->verticalAxis(), c.labels);
    }
}

// A kind's own row gives it the page's box and tab, the builder's row charts it: a box without
// its builder row would be ticked and charted empty, a builder row without its box never ticked.
TEST(FreqUnbalRows, EveryKindBoxedOnThePageIsChartedAndBack)
{
    // The first loop goes from each builder option to the box of its kind and collects the tags on
    // the way; the second goes from each boxed kind back into that set. Either direction alone
    // would miss a row present on the other side only, and the failure text names the table to
    // extend.
    std::set<std::uint8_t> charted;
    for (int o = 0; o < charts::FreqUnbalOptionCount; ++o) {
        const std::uint8_t tag = charts::freqUnbalKindOf(o);
        charted.insert(tag);
        EXPECT_EQ(FactsOf(tag).pageBox.page, KindPage::FreqUnbal)
            << RecordClassName(tag)
            << ": charts/FreqUnbal.cpp charts it, but its row in model/KindFacts.cpp gives it "
               "no box there: add .pageBox = BoxOn(KindPage::FreqUnbal, ...)";
    }
    for (std::uint8_t tag : KindsOnPage(KindPage::FreqUnbal))
        EXPECT_EQ(charted.count(tag), 1u)
            << RecordClassName(tag)
            << ": its row gives it a box on the Frequency / Unbalance page, which charts it "
               "nowhere: add its row to kRows in charts/FreqUnbal.cpp and its name to "
               "FreqUnbalOption in charts/FreqUnbal.h";
}

} // namespace
