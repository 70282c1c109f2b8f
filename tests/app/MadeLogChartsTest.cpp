// Made logs of every instrument and wiring opened as a user opens them: the Voltage and Current
// page draws the records' values at their times, on axes that contain them.
#include "FrameHost.h"
#include "app/LogOpening.h"
#include "app/LogOpeningHost.h"
#include "app/Utilities.h"
#include "logview/PageTable.h"
#include "logwindow/TVen.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "tests/support/MadeLogs.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

class MadeLogChartsTest : public LogOpeningFixture {
protected:
    TVen* open(const wzdgen::LogSpec& spec)
    {
        const auto path = madelogs::WriteLogFile(
            spec, dir.path().toStdString(), std::string("log") + spec.instrument);
        return opening.OpenChosenFile(QString::fromStdString(path.string()));
    }
};

// The trend kinds an instrument's logs hold: the analysers' RMS records, else the period
// values.
std::vector<std::uint8_t> trendKinds(char instrument)
{
    if (instrument == '4' || instrument == '5')
        return { 0, 1, 2 };
    return { 77 };
}

// For one chart: the channel it shows and the kind whose values it should draw.
struct Expectation {
    std::uint8_t tag;
    int channel;
};

TEST_F(MadeLogChartsTest, VoltageAndCurrentChartsHoldTheRecordsValuesOnFittingAxes)
{
    for (const madelogs::InstrumentWiring& iw : madelogs::AllInstrumentWirings()) {
        wzdgen::LogSpec spec;
        spec.instrument = iw.instrument;
        spec.wiring = iw.wiring;
        spec.count = 4;
        spec.kinds = trendKinds(iw.instrument);
        const std::string name = madelogs::NameOf(iw);
        TVen* window = open(spec);
        ASSERT_NE(window, nullptr) << name;
        ASSERT_EQ(window->IndiceHoja(), LogPage::VoltsAmps) << name;
        const charts::GraficosPanel& panel = window->panel(Pages[LogPage::VoltsAmps].panel);

        std::set<int> expectedCharts;
        for (std::uint8_t tag : spec.kinds)
            if (tag != 1 || !std::count(spec.kinds.begin(), spec.kinds.end(), 0))
                for (int c = 0; c < 8; ++c)
                    if ((wzdgen::ChannelsOf(spec, tag) >> c) & 1)
                        expectedCharts.insert(c);
        // A recorder's channel 3 is its current, drawn with the voltages' kind.
        int drawn = 0;
        for (int c = 0; c < charts::kChartsPerPanel; ++c) {
            const platform::Chart* chart = panel.Graficos[c].data();
            if (!chart || !panel.Visible[c] || !expectedCharts.count(c))
                continue;
            const std::uint8_t tag = spec.kinds.size() == 1 ? spec.kinds[0] : (c < 4 ? 0 : 2);
            const std::string where = name + " chart " + std::to_string(c);
            // Series Min, Max, Avg of the chart's channel.
            int found = 0;
            for (int s = 0; s < chart->seriesCount(); ++s) {
                const platform::ChartSeries& series = chart->series(s);
                if (series.count() != std::size_t(spec.count))
                    continue;
                const double first = series.y(0);
                const bool isAvg = first == double(wzdgen::AverageValue(tag, c, 0));
                const bool isMax = first == double(wzdgen::MaximumValue(tag, c, 0));
                const bool isMin = first == double(wzdgen::MinimumValue(tag, c, 0));
                if (!isAvg && !isMax && !isMin)
                    continue;
                ++found;
                for (int i = 0; i < spec.count; ++i)
                    EXPECT_DOUBLE_EQ(series.x(std::size_t(i)), wzdgen::RecordTime(spec, i))
                        << where;
                const platform::ChartAxis& axis = chart->axis(series.verticalAxis());
                EXPECT_LE(axis.minimum(), series.minY()) << where;
                EXPECT_GE(axis.maximum(), series.maxY()) << where;
            }
            EXPECT_EQ(found, 3) << where;
            ++drawn;
        }
        EXPECT_EQ(drawn, int(expectedCharts.size())) << name;
        window->Modified = 0;
        host.area->closeAllSubWindows();
    }
}

// The first drawing already follows the channel boxes of the default choice: phase-to-phase
// names and values where the log holds only those.
TEST_F(MadeLogChartsTest, FirstDrawingShowsTheChannelsOfTheDefaultChoice)
{
    struct Case {
        char instrument;
        unsigned wiring;
        std::vector<std::uint8_t> kinds;
        const char* firstTitle;
    };
    const Case cases[] = {
        { 'F', 1, { 77 }, "L12 (V)" }, // a phase-to-phase logger
        { '4', 0, { 1, 2 }, "L12 (V)" }, // only phase-to-phase voltages
        { 'F', 0, { 77 }, "L1N (V)" },
    };
    for (const Case& c : cases) {
        wzdgen::LogSpec spec;
        spec.instrument = c.instrument;
        spec.wiring = c.wiring;
        spec.kinds = c.kinds;
        TVen* window = open(spec);
        ASSERT_NE(window, nullptr);
        charts::GraficosPanel& panel = window->panel(Pages[LogPage::VoltsAmps].panel);
        platform::Chart* chart = panel.Graficos[0].data();
        ASSERT_TRUE(chart && panel.Visible[0]) << c.firstTitle;
        EXPECT_EQ(chart->leftAxis().title(), QString::fromLatin1(c.firstTitle));
        bool average = false;
        for (int s = 0; s < chart->seriesCount(); ++s)
            average |= chart->series(s).count() > 0 &&
                chart->series(s).y(0) == double(wzdgen::AverageValue(c.kinds[0], 0, 0));
        EXPECT_TRUE(average) << c.instrument << c.wiring;
        window->Modified = 0;
        host.area->closeAllSubWindows();
    }
}

// A 400 Hz log stays one when it is opened and saved: header and wave events agree.
TEST_F(MadeLogChartsTest, FourHundredHertzLogSavesAsFourHundredHertz)
{
    wzdgen::LogSpec spec;
    spec.nominalFrequency = 400;
    spec.kinds = { 77, 70, 95 };
    TVen* window = open(spec);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Config.FNom, 400.0f);
    const QString saved = dir.filePath(QStringLiteral("saved.wzd"));
    ASSERT_TRUE(opening.SaveAs(*window, saved));
    LogDocument back;
    ASSERT_TRUE(logfile::LoadWzdFile(saved.toStdString(), back));
    EXPECT_EQ(back.Config.FNom, 400.0f);
    EXPECT_EQ(back.Records.CountOfKind(EventoVelka::KindTag), spec.count);
}

} // namespace
