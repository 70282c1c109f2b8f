// Values written beside their marks on the charts of analysers' logs in the main window at its
// default size, 1024 x 700: the max/min values of eight charts, and the values of a window of
// one instant.
#include "LanguageFirst.h"
#include "OpenLogMainWindowTest.h"

#include "app/ChartCommands.h"
#include "app/PageFileCommands.h"
#include "logview/PageTable.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "tests/support/AxisLabels.h"
#include "tests/support/PdfTestPrinter.h"
#include "tools/harmonicsdemo/HarmonicsDemoLog.h"

#include <QAction>
#include <QDateEdit>
#include <QImage>
#include <QTabWidget>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

double boxDistance(const QRectF& box, QPointF p)
{
    const double dx = std::max({ box.left() - p.x(), 0.0, p.x() - box.right() });
    const double dy = std::max({ box.top() - p.y(), 0.0, p.y() - box.bottom() });
    return std::hypot(dx, dy);
}

// A point of a series in the chart's widget pixels.
QPointF pixelOf(const platform::Chart& chart, const platform::ChartSeries& series, std::size_t i)
{
    return { chart.axis(platform::ChartAxisId::Bottom).pixelOf(series.x(i)),
        chart.axis(series.verticalAxis()).pixelOf(series.y(i)) };
}

// Which way a colour leans: 'r' red, 'g' green, 'b' blue, 'n' none (black, grey, white).
char leaning(const QColor& c)
{
    if (c.red() - std::max(c.green(), c.blue()) > 8)
        return 'r';
    if (c.green() - std::max(c.red(), c.blue()) > 8)
        return 'g';
    if (c.blue() - std::max(c.red(), c.green()) > 8)
        return 'b';
    return 'n';
}

// The mean colour inside a box, its frame left out.
QColor meanColourInside(const QImage& image, const QRectF& box)
{
    const QRect inside = box.toAlignedRect().adjusted(1, 1, -1, -1) & image.rect();
    long red = 0;
    long green = 0;
    long blue = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            red += p.red();
            green += p.green();
            blue += p.blue();
        }
    const long pixels = std::max<long>(1, long(inside.width()) * inside.height());
    return QColor(int(red / pixels), int(green / pixels), int(blue / pixels));
}

class MaxMinValuesWindowTest : public testing::WithParamInterface<bool>,
                               public LanguageFirst,
                               public OpenLogMainWindowTest {
protected:
    MaxMinValuesWindowTest() : LanguageFirst(GetParam()) { }

    ChartCommands commands { window, logs };
};

// An analyser's log with dips and swells: four voltages and four currents, eight charts. Each
// chart's maximum and minimum carry their values beside their points, the values the records
// hold; the low charts dropped most minima, and the dips' and swells' triangles L1N's minimum.
TEST_P(MaxMinValuesWindowTest, EveryValueOfEightChartsStandsBesideItsMark)
{
    constexpr int kCount = 24;
    TVen* log = openAnalyserLog({ RMSVoltPhN::KindTag, RMSCurrent::KindTag, 68, 80 }, kCount);
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->IndiceHoja(), LogPage::VoltsAmps);
    window.ViewMaxMinValues->trigger();
    QCoreApplication::processEvents();

    const std::vector<platform::Chart*> shown = shownCharts(*log, LogPage::VoltsAmps);
    ASSERT_EQ(shown.size(), 8u);
    for (std::size_t c = 0; c < shown.size(); ++c) {
        const platform::Chart& chart = *shown[c];
        // Charts 0-3 hold the voltages of channels 0-3, charts 4-7 the currents of 4-7; values
        // rise from record to record.
        const std::uint8_t tag = c < 4 ? RMSVoltPhN::KindTag : RMSCurrent::KindTag;
        const double greatest = wzdgen::MaximumValue(tag, int(c), kCount - 1);
        const double smallest = wzdgen::MinimumValue(tag, int(c), 0);
        std::vector<std::pair<QPointF, QRectF>> marks;
        for (int s = 0; s < chart.seriesCount(); ++s) {
            const platform::ChartSeries& mark = chart.series(s);
            const bool superior = mark.title() == platform::kTitleSuperior;
            if (!superior && mark.title() != platform::kTitleInferior)
                continue;
            const std::string where = "chart " + std::to_string(c) + (superior ? " max" : " min");
            const QString word = window.Text(superior ? "CadenaMax" : "CadenaMin");
            QString label = mark.label(0);
            ASSERT_TRUE(label.startsWith(word + QLatin1Char(' '))) << where;
            const double value = label.mid(word.size() + 1).replace(',', '.').toDouble();
            EXPECT_NEAR(value, superior ? greatest : smallest, 1e-3) << where;
            const std::optional<QRectF> box = mark.markBox(0);
            ASSERT_TRUE(box.has_value()) << where << " has no value";
            marks.emplace_back(pixelOf(chart, mark, 0), *box);
        }
        ASSERT_EQ(marks.size(), 2u) << "chart " << c;
        for (std::size_t m = 0; m < 2; ++m) {
            const auto& [point, box] = marks[m];
            const std::string where = "chart " + std::to_string(c) + " mark " + std::to_string(m);
            EXPECT_TRUE(QRectF(chart.plotRect()).contains(box)) << where;
            EXPECT_LE(boxDistance(box, point), 8) << where;
            EXPECT_LT(boxDistance(box, point), boxDistance(box, marks[1 - m].first)) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MaxMinValuesWindowTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

// Values that must show stand by their own points where the chart has room there, on pages
// whose marks crowd one place: the lines of Power Unbalance and Transients, and the values of
// a window of one instant. Rows further out, tried first, put them 20-80 pixels off.
using CrowdedMarksWindowTest = OpenLogMainWindowTest;

TEST_F(CrowdedMarksWindowTest, EveryMaxMinValueStandsByItsPoint)
{
    constexpr double kNear = 15; // pixels from its point: within reach of its arrow
    ChartCommands commands { window, logs };
    enum class Log : std::uint8_t { Demo, Harmonics, Analyser };
    struct Case {
        const char* what;
        Log log;
        int page;
        bool instant;
    };
    const Case cases[] = {
        { "logger, Power Unbalance", Log::Demo, LogPage::PowerUnbalance, false },
        { "logger, Transients", Log::Demo, LogPage::Transients, false },
        { "logger, Harmonics", Log::Harmonics, LogPage::NuevosArmonicos, false },
        { "logger at one instant, Voltage and Current", Log::Demo, LogPage::VoltsAmps, true },
        { "analyser at one instant, Voltage and Current", Log::Analyser, LogPage::VoltsAmps, true },
        { "analyser at one instant, Flicker", Log::Analyser, LogPage::Flicker, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeLogs();
        TVen* log = nullptr;
        LogDocument harmonics;
        switch (c.log) {
        case Log::Demo:
            log = openDemoLog();
            break;
        case Log::Harmonics:
            harmonics.Config.instrumentType = Instrument::Logger6280;
            harmonics.Config.interval = harmonicsdemo::kInterval;
            harmonicsdemo::makeLog(harmonics.Records, true, 144);
            log = openDocument(harmonics);
            break;
        case Log::Analyser:
            log = openAnalyserLog({ RMSVoltPhN::KindTag, RMSCurrent::KindTag, Pst::KindTag }, 6);
            break;
        }
        ASSERT_NE(log, nullptr);
        if (c.instant && c.log == Log::Analyser) {
            wzdgen::LogSpec spec;
            log->WindowStart = log->WindowEnd = wzdgen::RecordTime(spec, 2);
            log->CambiarVentanaTiempo();
        } else if (c.instant) {
            window.DtpToDate->setDate(window.DtpFromDate->date());
            window.DtpFromTime->setTime(QTime(11, 0));
            window.DtpToTime->setTime(QTime(11, 0));
            window.BtnApplyTime->trigger();
        }
        log->HojaPestanyas->setCurrentIndex(c.page);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        if (!window.ViewMaxMinValues->isChecked())
            window.ViewMaxMinValues->trigger();
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        int values = 0;
        for (const platform::Chart* chart : shownCharts(*log, c.page))
            for (int s = 0; s < chart->seriesCount(); ++s) {
                const platform::ChartSeries& mark = chart->series(s);
                if (mark.title() != platform::kTitleSuperior &&
                    mark.title() != platform::kTitleInferior)
                    continue;
                const QPointF point = pixelOf(*chart, mark, 0);
                // A point at the value axis' upper end stands a pixel above the plot.
                if (!QRectF(chart->plotRect()).adjusted(0, -1, 0, 0).contains(point))
                    continue;
                ++values;
                const std::optional<QRectF> box = mark.markBox(0);
                ASSERT_TRUE(box.has_value()) << mark.label(0).toStdString();
                EXPECT_LE(boxDistance(*box, point), kNear) << mark.label(0).toStdString();
            }
        EXPECT_GT(values, 0);
    }
}

// A window of one instant: a log of one record, and a longer log whose window starts and ends
// at one record. On Voltage and Current (eight charts) and Power (four) each maximum, average
// and minimum shows its value: nearer its own point than the others' and in its line's colour.
using OneInstantWindowTest = OpenLogMainWindowTest;

TEST_F(OneInstantWindowTest, EveryValueStandsBesideItsOwnLine)
{
    for (const int count : { 1, 24 }) {
        closeLogs();
        TVen* log =
            openAnalyserLog({ RMSVoltPhN::KindTag, RMSCurrent::KindTag, PActiva::KindTag,
                                PReactiva::KindTag, PAparente::KindTag, FactorPotencia::KindTag },
                count, "instant" + std::to_string(count));
        ASSERT_NE(log, nullptr);
        if (count > 1) {
            wzdgen::LogSpec spec;
            log->WindowStart = log->WindowEnd = wzdgen::RecordTime(spec, 10);
            log->CambiarVentanaTiempo();
        }
        for (const auto& [page, charts] :
            { std::pair { LogPage::VoltsAmps, 8u }, std::pair { LogPage::Power, 4u } }) {
            log->HojaPestanyas->setCurrentIndex(page);
            // The page's charts are drawn at the turns after the switch.
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
            const std::vector<platform::Chart*> shown = shownCharts(*log, page);
            ASSERT_EQ(shown.size(), charts) << count << " records, page " << page;
            for (std::size_t c = 0; c < shown.size(); ++c) {
                platform::Chart& chart = *shown[c];
                const QImage image = chart.grab().toImage();
                std::vector<const platform::ChartSeries*> values;
                for (int s = 0; s < chart.seriesCount(); ++s)
                    if (!platform::isReservedSeriesTitle(chart.series(s).title()) &&
                        chart.series(s).isActive() && chart.series(s).count() > 0)
                        values.push_back(&chart.series(s));
                ASSERT_EQ(values.size(), 3u) << count << " records, page " << page;
                for (const platform::ChartSeries* series : values) {
                    const std::string where = std::to_string(count) + " records, page " +
                        std::to_string(page) + ", chart " + std::to_string(c) + ", " +
                        series->title().toStdString();
                    ASSERT_EQ(series->count(), 1u) << where;
                    const std::optional<QRectF> box = series->markBox(0);
                    ASSERT_TRUE(box.has_value()) << where << " has no value";
                    const double own = boxDistance(*box, pixelOf(chart, *series, 0));
                    for (const platform::ChartSeries* other : values)
                        if (other != series) {
                            EXPECT_LT(own, boxDistance(*box, pixelOf(chart, *other, 0))) << where;
                        }
                    EXPECT_EQ(leaning(meanColourInside(image, *box)), leaning(series->color()))
                        << where;
                }
            }
        }
    }
}

// From = To as the user sets them on the pickers: To keeps the milliseconds of the log's last
// record, so the window is a fraction of a second long. Every page with a time axis shows the
// times around the instant, on screen and on paper, and the cursor stands inside the plot, not
// on its frame: the pages of a logger's log and of an analyser's.
TEST_F(OneInstantWindowTest, EveryTimeAxisShowsTheTimesAroundTheInstant)
{
    ChartCommands commands { window, logs };
    PageFileCommands files { window, logs };
    const int timePages[] = { LogPage::VoltsAmps, LogPage::FreqUnbal, LogPage::Power,
        LogPage::PowerUnbalance, LogPage::Energy, LogPage::EnergyLosses, LogPage::Flicker,
        LogPage::MainsSign };
    std::set<int> checked;
    int cursors = 0;
    const auto checkLog = [&](TVen& log, const QTime& instant) {
        window.DtpToDate->setDate(window.DtpFromDate->date());
        window.DtpFromTime->setTime(instant);
        window.DtpToTime->setTime(QTime(instant.hour(), instant.minute(), instant.second(), 345));
        ASSERT_EQ(window.DtpFromTime->text(), window.DtpToTime->text());
        window.BtnApplyTime->trigger();
        const double from = log.WindowStart;
        const double to = log.WindowEnd;
        ASSERT_LT(from, to);
        if (!window.ViewCursors->isChecked())
            window.ViewCursors->trigger();
        for (const int page : timePages) {
            if (!log.HojaPestanyas->isTabVisible(page))
                continue;
            SCOPED_TRACE("page " + std::to_string(page));
            checked.insert(page);
            log.HojaPestanyas->setCurrentIndex(page);
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
            const std::vector<platform::Chart*> shown = shownCharts(log, page);
            ASSERT_FALSE(shown.empty());
            // The lowest chart carries the times.
            platform::Chart& lowest = *shown.back();
            const platform::ChartAxis& bottom = lowest.bottomAxis();
            EXPECT_LT(bottom.minimum(), from);
            EXPECT_GT(bottom.maximum(), to);
            EXPECT_GE(ShownAxisLabels(bottom, QString::fromUtf8(lowest.toSvg(lowest.size()))), 2);

            log.panelOf(page).StepCursors(Qt::Key_Right);
            for (platform::Chart* chart : shown)
                if (chart->cursor().isActive() && chart->cursor().xValue() != 0) {
                    ++cursors;
                    const platform::ChartAxis& axis = chart->bottomAxis();
                    EXPECT_GE(
                        axis.pixelOf(chart->cursor().xValue()) - axis.pixelOf(axis.minimum()), 3)
                        << "the cursor stands on the plot's frame";
                }

            const QString pdf = TempPath() + QStringLiteral("/instant%1.pdf").arg(page);
            ASSERT_TRUE(files.PrintCurrentPage(*testsupport::makePdfPrinter(pdf), false));
            EXPECT_GE(ShownAxisLabels(bottom,
                          testsupport::runPdfTool(
                              QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") })),
                2)
                << "on paper";
        }
    };
    TVen* logger = openDemoLog();
    ASSERT_NE(logger, nullptr);
    checkLog(*logger, QTime(11, 0));
    closeLogs();
    TVen* analyser =
        openAnalyserLog({ RMSVoltPhN::KindTag, Pst::KindTag, Mains1::KindTag }, 6, "flicker");
    ASSERT_NE(analyser, nullptr);
    // Its third record, ten-minute records from the From picker's first one.
    checkLog(*analyser, window.DtpFromTime->time().addSecs(1200));
    EXPECT_EQ(checked, std::set<int>(std::begin(timePages), std::end(timePages)));
    EXPECT_GT(cursors, 0);
}
} // namespace
