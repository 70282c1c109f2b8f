// The legends a German reader sees, on screen and in the printed report (both draw with these
// builders), read in German through the program's own catalogue: no English caption beside a
// German series word.
#include "charts/Energy.h"
#include "charts/EnergyLosses.h"
#include "charts/FreqUnbal.h"
#include "charts/PowerUnbalance.h"

#include "BuilderTestLog.h"
#include "ProgramGerman.h"
#include "model/Records.h"
#include "model/UnbalanceVn.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace buildertest;

// Collects the titles of just the series that valueSeriesIndices() picks, in its order. The
// expected lists below hold captions of measured quantities only, so any other series must stay
// out of the comparison.
QStringList valueTitles(const platform::Chart& chart)
{
    QStringList titles;
    for (const int i : platform::valueSeriesIndices(chart))
        titles << chart.series(i).title();
    return titles;
}

TEST(GermanLegends, SeriesTitledByTheirBoxesReadInGerman)
{
    // A named object that lives to the end of the test, since the captions are made while the
    // cases run further down.
    const ProgramGerman german;
    // Each page has its own options type and builder signature, so a case carries a function that
    // hides both behind a chart and a context. The options are created inside that function, which
    // gives each build a fresh choice.
    struct Case {
        const char* page;
        std::uint8_t tag;
        std::function<void(platform::Chart&, charts::BuilderContext&)> build;
        QStringList titles;
    };
    const Case cases[] = {
        { "Energy", EActiva::KindTag,
            [](platform::Chart& chart, charts::BuilderContext& context) {
                // Energy is expected to give a single average line, where the other three pages
                // give maximum, average and minimum.
                charts::EnergyOptions options;
                options.checked[charts::CheckActEnergy] = true;
                charts::GraficarEnergy(chart, context, options, 0, at(0), at(9), true);
            },
            { QStringLiteral("Wirkenergie Mittel") } },
        { "Frequency and unbalance", UnbalanceVn::KindTag,
            [](platform::Chart& chart, charts::BuilderContext& context) {
                charts::FreqUnbalOptions options {};
                options[charts::CheckUnbalVn] = true;
                charts::GraficarFreqUnbal(chart, context, options, 0, at(0), at(9));
            },
            { QStringLiteral("Unsym Un(%) Max"), QStringLiteral("Unsym Un(%) Mittel"),
                QStringLiteral("Unsym Un(%) Min") } },
        { "Power unbalance", ActLoadUnbalance::KindTag,
            [](platform::Chart& chart, charts::BuilderContext& context) {
                charts::PowerUnbalanceOptions options {};
                options[charts::CheckActUnb] = true;
                charts::GraficarPowerUnbalance(chart, context, options, 0, at(0), at(9), true);
            },
            { QStringLiteral("Wirk-Unsym Max"), QStringLiteral("Wirk-Unsym Mittel"),
                QStringLiteral("Wirk-Unsym Min") } },
        { "Energy losses", LossActive::KindTag,
            [](platform::Chart& chart, charts::BuilderContext& context) {
                charts::EnergyLossesOptions options;
                options.mode = 0;
                options.checked[0] = true;
                charts::GraficarEnergyLosses(chart, context, options, 0, at(0), at(9), true);
            },
            { QStringLiteral("Wirk Max"), QStringLiteral("Wirk Mittel"),
                QStringLiteral("Wirk Min") } },
    };
    for (const Case& c : cases) {
        // Log and counts are new for each case, so no kind from an earlier page can add series or
        // affect a default choice.
        TestLog log;
        RecordCountArray counts {};
        for (int i = 0; i < 10; ++i) {
            // UnbalanceVn holds one maximum, average and minimum instead of values by channel, so
            // it is made by its tag. Only titles are compared, and its values are therefore left
            // as created.
            Base* record = c.tag == UnbalanceVn::KindTag ? MakeRecord(c.tag).release()
                                                         : measurement(c.tag, at(i), 0x0F, 100);
            // The record made by its tag has no time yet; without this it would not be spread over
            // the window from at(0) to at(9).
            record->time = at(i);
            log.add(record);
        }
        countKind(counts, c.tag, 10);
        charts::BuilderContext& context = log.context(at(0), at(9));
        context.recordCounts = &counts;
        platform::Chart chart;
        c.build(chart, context);
        QStringList titles = valueTitles(chart);
        // Both lists are sorted, so the drawing order does not matter: Max, Mittel, Min becomes
        // Max, Min, Mittel on either side. A missing, extra or repeated title still makes them
        // differ.
        titles.sort();
        QStringList expected = c.titles;
        expected.sort();
        // Joining the titles makes a failure print both complete lists as readable text next to
        // the page name.
        EXPECT_EQ(titles.join(" | ").toStdString(), expected.join(" | ").toStdString()) << c.page;
    }
}

} // namespace
