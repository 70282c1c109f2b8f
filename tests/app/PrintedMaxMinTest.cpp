// Max/min values on screen and on paper: every marked page of the logs of each instrument, shown
// at the default window and printed as the page printout prints it on A5, A4 and Letter, in
// English and German. Each value stands beside its dot, measured in points on the printed page,
// and hides no other max/min dot.
#include "MarksWindowTest.h"
#include "PrintedPapers.h"

#include "app/LogWindowPrinting.h"
#include "app/PrintedLogWindow.h"
#include "logview/PageTable.h"
#include "model/MedidaRecords.h"
#include "model/Transitorio.h"
#include "platform/chart/ChartLabelPlacement.h"
#include "print/ForwardingCanvas.h"
#include "print/PagePrinter.h"
#include "print/PainterCanvas.h"
#include "tests/support/PdfTestPrinter.h"


#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace printed_max_min {

// A max/min value as the printed page holds it: the distance from its box to its dot in points
// on paper, and what it covers.
struct PrintedValue {
    std::string what;
    bool inSight = true; // its dot stands in the plot
    bool shown = false;
    double distance = 0; // points
    std::string covers; // the first mark its box covers; empty when none
};

// A point of a series in the pixels of the chart's last drawing.
QPointF pixelOf(const platform::Chart& chart, const platform::ChartSeries& series, std::size_t i)
{
    return { chart.axis(series.horizontalAxis()).pixelOf(series.x(i)),
        chart.axis(series.verticalAxis()).pixelOf(series.y(i)) };
}

// The max/min values of a chart's last drawing whose dots it shows, their distances in pixels
// times `unit`.
std::vector<PrintedValue> valuesOf(const platform::Chart& chart, double unit)
{
    // The dots a value must leave in sight: the other max/min dots. (An event series' points
    // stand for the triangles a column draws, one of each pixel column.)
    std::vector<std::pair<QPointF, std::string>> dots;
    for (int s = 0; s < chart.seriesCount(); ++s) {
        const platform::ChartSeries& series = chart.series(s);
        if (isMaxMinMark(series))
            dots.emplace_back(pixelOf(chart, series, 0), series.label(0).toStdString());
    }
    // A dot at the value axis' upper end stands a pixel above the plot.
    const QRectF plot = QRectF(chart.plotRect()).adjusted(0, -1, 0, 1);
    std::vector<PrintedValue> values;
    for (int s = 0; s < chart.seriesCount(); ++s) {
        const platform::ChartSeries& series = chart.series(s);
        if (!isMaxMinMark(series))
            continue;
        const QPointF dot = pixelOf(chart, series, 0);
        PrintedValue value;
        value.what = chart.title().toStdString() + " " + series.label(0).toStdString();
        value.inSight = plot.contains(dot);
        const std::optional<QRectF> box = series.markBox(0);
        value.shown = box.has_value();
        if (box) {
            value.distance = platform::boxDistance(*box, dot) * unit;
            // A dot under more than a pixel of the box's edge is hidden.
            const QRectF inside = box->adjusted(1.5, 1.5, -1.5, -1.5);
            for (const auto& [other, name] : dots)
                if (other != dot && inside.contains(other)) {
                    value.covers = name;
                    break;
                }
        }
        values.push_back(value);
    }
    return values;
}

// The page printout's own canvas, which reads each chart's max/min values as the chart has just
// drawn them on paper: the layout of its last drawing lasts until its next turn on screen.
class MeasuringCanvas final : public print::ForwardingCanvas {
public:
    using ForwardingCanvas::ForwardingCanvas;

    std::vector<PrintedValue> values;

    void drawChart(platform::Chart& chart, const QRect& target, const QSize& logical) override
    {
        ForwardingCanvas::drawChart(chart, target, logical);
        // Drawn `logical` pixels stretched over `target` device pixels.
        if (!logical.isEmpty())
            for (PrintedValue& value :
                valuesOf(chart, double(target.width()) / logical.width() * 72 / dotsPerInch()))
                values.push_back(std::move(value));
    }
};

class PrintedMaxMinTest : public MarksWindowTest {
protected:
    // The logs that fill the marked pages between them, an analyser's of one record (series of
    // a single point) and an analyser's waveform.
    std::vector<MarkedLog> printedLogs()
    {
        using P = LogPage::Index;
        std::vector<MarkedLog> made = markedLogs();
        made.push_back({ "analyser of one record", [this] {
                            return openAnalyserLog({ RMSVoltPhN::KindTag, RMSCurrent::KindTag,
                                                       EActiva::KindTag, LossActive::KindTag,
                                                       LossTotal::KindTag },
                                1, "single");
                        },
            { P::VoltsAmps, P::Energy, P::EnergyLosses } });
        // A transient's voltages that never cross zero and a current of one sample.
        made.push_back({ "analyser transients",
            [this] { return openAnalyserLog({ Transitorio::KindTag }, 3, "transients"); },
            { P::Transients } });
        // Eight channels' minima stand level at the plot's left edge, closer than a box's height.
        made.push_back({ "analyser waveform of eight channels",
            [this] { return openAnalyserLog({ 55 }, 64, "waveform"); }, { P::Waveform } });
        return made;
    }

    // The page printed to PDF on `paper` as the page printout prints it, measured.
    std::vector<PrintedValue> printMeasured(TVen& log, int page, const PrintedPaper& paper)
    {
        const QString path = TempPath() + QStringLiteral("/page.pdf");
        auto printer = testsupport::makePdfPrinter(path, printOrientationOf(page));
        printer->setPageSize(QPageSize(paper.size));
        print::PainterCanvas pdf(*printer);
        MeasuringCanvas canvas(pdf);
        canvas.setFontFamily(QStringLiteral("Arial"));
        {
            PrintedLogWindow printed(log);
            print::PagePrinter(canvas, printed, printTextsOf(log.host())).printPage(page);
        }
        pdf.finish();
        // LUMARIX_KEEP_PDF=<folder> keeps every printout there for a look.
        if (const QString keep = qEnvironmentVariable("LUMARIX_KEEP_PDF"); !keep.isEmpty()) {
            const QString name = QStringLiteral("%1/%2-%3-%4-%5.pdf")
                                     .arg(keep, GetParam() ? "de" : "en", log.windowTitle())
                                     .arg(page)
                                     .arg(QString::fromLatin1(paper.name));
            QFile::remove(name);
            QFile::copy(path, name);
        }
        return canvas.values;
    }
};

// On screen at the default window, in pixels, and then on each paper, in points. A value stands
// in the row next to its dot or beside it; where four values name one point (a max and a min of
// two series of one record) one of them stands a row further out.
TEST_P(PrintedMaxMinTest, EveryValueStandsBesideItsDotOnScreenAndOnEveryPaper)
{
    constexpr double kNearOnScreen = 16;
    constexpr double kNearOnPaper = 13;
    const auto check = [](const std::vector<PrintedValue>& values, double near,
                           const std::string& where) {
        EXPECT_FALSE(values.empty()) << where;
        for (const PrintedValue& value : values) {
            EXPECT_TRUE(value.inSight) << where << ": " << value.what;
            EXPECT_TRUE(value.shown) << where << ": " << value.what;
            EXPECT_LE(value.distance, near) << where << ": " << value.what;
            EXPECT_EQ(value.covers, "") << where << ": " << value.what;
        }
    };
    forEachMarkedPage(printedLogs(), [&](TVen& log, int page, const std::string& where) {
        std::vector<PrintedValue> onScreen;
        for (const platform::Chart* chart : shownCharts(log, page))
            for (PrintedValue& value : valuesOf(*chart, 1))
                onScreen.push_back(std::move(value));
        check(onScreen, kNearOnScreen, where + ", on screen");
        for (const PrintedPaper& paper : kPrintedPapers) {
            check(printMeasured(log, page, paper), kNearOnPaper, where + ", " + paper.name);
            QCoreApplication::processEvents();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, PrintedMaxMinTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace printed_max_min
