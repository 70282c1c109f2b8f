// The side axes' titles of every chart page, on the logs of each instrument, in log windows of
// the default main window, 1024 x 700: at the default size, tiled one above another, side by
// side and cascaded, in English and German; and on paper, printed as the page printout and the
// report print them on A5, A4 and Letter. Each title stands beside its own chart, apart from
// every other: a vertical title reached over its chart's margins up to its neighbour's, and the
// Harmonics page of an analyser's eight charts read "%RMS NG (V)%RMS CN (V)%RMS BN (V)" as one.
#include "LanguageFirst.h"
#include "OpenLogMainWindowTest.h"
#include "PrintedPapers.h"

#include "app/LogWindowPrinting.h"
#include "app/PrintedLogWindow.h"
#include "logview/PageTable.h"
#include "model/MedidaRecords.h"
#include "model/VHarm.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "print/ForwardingCanvas.h"
#include "print/PagePrinter.h"
#include "print/PainterCanvas.h"
#include "print/ReportPrinter.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"
#include "tools/capturedemo/CaptureDemoLog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace axis_titles {

// Pixels of the chart left free between two titles at least: they read as two texts.
constexpr int kTitleGap = 3;

struct ShownTitle {
    std::string what;
    QRectF box; // in the pixels of the page or the paper
    QRectF chart; // the chart's own rectangle, in the same pixels
    double pixel = 1; // a pixel of the chart, in those pixels
};

// The side titles of `chart`, drawn at `cell`, its `drawn` pixels stretched over the cell.
std::vector<ShownTitle> titlesOf(const platform::Chart& chart, const QRectF& cell, QSizeF drawn)
{
    std::vector<ShownTitle> titles;
    const double sx = cell.width() / drawn.width();
    const double sy = cell.height() / drawn.height();
    for (const platform::ChartAxisId id :
        { platform::ChartAxisId::Left, platform::ChartAxisId::Right }) {
        const platform::ChartAxis& axis = chart.axis(id);
        const QRectF box = axis.titleBox();
        if (box.isEmpty() || axis.shownTitle().trimmed().isEmpty())
            continue;
        titles.push_back({ axis.shownTitle().toStdString(),
            QRectF(cell.left() + box.left() * sx, cell.top() + box.top() * sy, box.width() * sx,
                box.height() * sy),
            cell, std::max(sx, sy) });
    }
    return titles;
}

// The side titles a page of a log window shows, chart by chart.
std::vector<ShownTitle> titlesOnScreen(TVen& log, int page)
{
    std::vector<ShownTitle> titles;
    QWidget* sheet = log.sheet(page);
    for (const platform::Chart* chart : sheet->findChildren<platform::Chart*>())
        if (chart->isVisibleTo(sheet))
            for (ShownTitle& title : titlesOf(
                     *chart, QRectF(chart->mapTo(sheet, QPoint()), chart->size()), chart->size()))
                titles.push_back(std::move(title));
    return titles;
}

// What is wrong with the titles of a page: a title out of its chart, two titles closer than
// the gap.
std::vector<std::string> faultsOf(const std::vector<ShownTitle>& titles)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const ShownTitle& a = titles[i];
        // A title's box may round half a pixel over its chart's edge.
        if (!a.chart.adjusted(-a.pixel / 2, -a.pixel / 2, a.pixel / 2, a.pixel / 2).contains(a.box))
            faults.push_back("\"" + a.what + "\" reaches out of its chart");
        for (std::size_t j = i + 1; j < titles.size(); ++j) {
            const ShownTitle& b = titles[j];
            const double gap = kTitleGap * std::max(a.pixel, b.pixel);
            if (a.box.adjusted(-gap, -gap, gap, gap).intersects(b.box))
                faults.push_back("\"" + a.what + "\" meets \"" + b.what + "\"");
        }
    }
    return faults;
}

// The canvas of a printout, which reads each chart's titles as the chart has just drawn them on
// paper: the layout of its last drawing lasts until its next turn on screen.
class MeasuringCanvas final : public print::ForwardingCanvas {
public:
    using ForwardingCanvas::ForwardingCanvas;

    std::map<int, std::vector<ShownTitle>> pages;

    void drawChart(platform::Chart& chart, const QRect& target, const QSize& logical) override
    {
        ForwardingCanvas::drawChart(chart, target, logical);
        if (logical.isEmpty())
            return;
        for (ShownTitle& title : titlesOf(chart, target, logical))
            pages[pageNumber()].push_back(std::move(title));
    }
};

class AxisTitlesWindowTest : public testing::WithParamInterface<bool>,
                             public LanguageFirst,
                             public OpenLogMainWindowTest {
protected:
    AxisTitlesWindowTest() : LanguageFirst(GetParam()) { }

    void settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    TVen* openMade(const wzdgen::LogSpec& spec, const std::string& stem)
    {
        const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), stem);
        TVen* log = logs.opening().OpenChosenFile(QString::fromStdString(path.string()));
        settle();
        return log;
    }

    TVen* openDocumentNamed(LogDocument& document, const std::string& stem)
    {
        const QString path =
            TempPath() + QStringLiteral("/%1.wzd").arg(QString::fromStdString(stem));
        if (!logfile::SaveWzdFile(path.toStdString(), document))
            return nullptr;
        TVen* log = logs.opening().OpenChosenFile(path);
        settle();
        return log;
    }

    struct Log {
        std::string name;
        std::function<TVen*()> open;
    };

    std::vector<Log> madeLogs()
    {
        const auto every = [this](char instrument, unsigned wiring, const std::string& stem) {
            return [this, instrument, wiring, stem] {
                wzdgen::LogSpec spec;
                spec.instrument = instrument;
                spec.wiring = wiring;
                spec.kinds = wzdgen::RecordKindsOfWzd();
                spec.count = 3;
                return openMade(spec, stem);
            };
        };
        const auto document = [this](void (*make)(LogDocument&), const std::string& stem) {
            return [this, make, stem] {
                LogDocument log;
                make(log);
                return openDocumentNamed(log, stem);
            };
        };
        return {
            // The filed log: eight charts of harmonics in per cent of the RMS value, the
            // channels named AN, BN, CN.
            { "analyser of eight charts",
                [this] {
                    wzdgen::LogSpec spec;
                    spec.instrument = '4';
                    spec.kinds = { RMSVoltPhN::KindTag, RMSCurrent::KindTag, VHarm::KindTag,
                        AHarm::KindTag, THD::KindTag };
                    spec.count = 6;
                    TVen* log = openMade(spec, "harmonics");
                    if (log) {
                        log->Config.Armon = 1;
                        log->Config.NomFa = 'U';
                    }
                    return log;
                } },
            { "logger demo",
                [this] {
                    LogDocument log;
                    demolog::MakeDemoDocument(log, 50, 1);
                    return openDocumentNamed(log, "demo");
                } },
            { "logger captures", document(&capturedemo::makeLoggerLog, "captures") },
            { "logger", every('F', 0, "logger") },
            { "logger delta", every('F', 1, "logger_delta") },
            { "recorder", every('1', 2, "recorder") },
            { "clamp meter", every('3', 0, "clamp") },
            { "clamp meter waveform", document(&capturedemo::makeWaveformLog, "waveform") },
            { "clamp meter inrush", document(&capturedemo::makeInrushLog, "inrush") },
            { "analyser star", every('4', 0, "analyser") },
            { "analyser delta", every('5', 1, "analyser_delta") },
            { "analyser delta, wiring 4", every('4', 4, "analyser_wiring4") },
        };
    }

    // Every chart page of `log`, each checked; the count of pages.
    int checkPages(TVen& log, const std::string& where, std::vector<std::string>& found)
    {
        int pages = 0;
        for (int page = 0; page < LogPage::Count; ++page) {
            if (!log.HojaPestanyas->isTabVisible(page))
                continue;
            log.HojaPestanyas->setCurrentIndex(page);
            settle();
            const std::vector<ShownTitle> titles = titlesOnScreen(log, page);
            if (titles.empty())
                continue;
            ++pages;
            const std::string at =
                where + ", " + log.HojaPestanyas->tabText(page).toStdString() + ": ";
            for (const std::string& fault : faultsOf(titles))
                found.push_back(at + fault);
        }
        return pages;
    }
};

// Three logs at a time, the one checked active, in each arrangement.
TEST_P(AxisTitlesWindowTest, EveryTitleStandsApartFromItsNeighbours)
{
    window.resize(1024, 700);
    window.show();
    const std::vector<Log> made = madeLogs();
    std::vector<std::string> found;
    int pages = 0;
    for (std::size_t first = 0; first < made.size(); first += 3) {
        closeLogs();
        settle();
        std::vector<std::pair<std::string, TVen*>> opened;
        for (std::size_t k = first; k < std::min(made.size(), first + 3); ++k) {
            TVen* log = made[k].open();
            ASSERT_NE(log, nullptr) << made[k].name;
            opened.emplace_back(made[k].name, log);
        }
        const auto checkEach = [&](const std::string& layout) {
            for (const auto& [name, log] : opened) {
                window.MdiArea->setActiveSubWindow(
                    qobject_cast<QMdiSubWindow*>(log->parentWidget()));
                settle();
                pages += checkPages(*log, name + ", " + layout, found);
            }
        };
        checkEach("default window");
        window.WindowsTileHoriz->trigger();
        checkEach("tiled one above another");
        window.WindowsTileVert->trigger();
        checkEach("tiled side by side");
        window.WindowsCascade->trigger();
        checkEach("cascaded");
    }
    EXPECT_GT(pages, 200);
    std::string all;
    for (const std::string& f : found)
        all += f + "\n";
    EXPECT_EQ(found.size(), 0u) << all;
}

// Each chart page of the logs with the most charts printed as the page printout prints it on
// each paper, and the report of every section on A4: a title that does not fit beside its plot
// stands above it, the others apart.
TEST_P(AxisTitlesWindowTest, EveryPrintedTitleStandsApartFromItsNeighbours)
{
    const std::set<std::string> printedLogs { "analyser of eight charts", "logger",
        "analyser delta" };
    window.resize(1024, 700);
    window.show();
    const QString path = TempPath() + QStringLiteral("/printed.pdf");
    std::vector<std::string> found;
    int printed = 0;
    const auto check = [&](const MeasuringCanvas& canvas, const std::string& where) {
        for (const auto& [page, titles] : canvas.pages) {
            printed += !titles.empty();
            for (const std::string& fault : faultsOf(titles))
                found.push_back(where + ", page " + std::to_string(page) + ": " + fault);
        }
    };
    for (const Log& made : madeLogs()) {
        if (!printedLogs.contains(made.name))
            continue;
        closeLogs();
        settle();
        TVen* log = made.open();
        ASSERT_NE(log, nullptr) << made.name;
        PrintedLogWindow source(*log);
        for (int page = 0; page < LogPage::Count; ++page) {
            if (!log->HojaPestanyas->isTabVisible(page))
                continue;
            log->HojaPestanyas->setCurrentIndex(page);
            settle();
            if (titlesOnScreen(*log, page).empty())
                continue;
            for (const PrintedPaper& paper : kPrintedPapers) {
                auto printer = testsupport::makePdfPrinter(path, printOrientationOf(page));
                printer->setPageSize(QPageSize(paper.size));
                print::PainterCanvas pdf(*printer);
                MeasuringCanvas canvas(pdf);
                canvas.setFontFamily(QStringLiteral("Arial"));
                print::PagePrinter(canvas, source, printTextsOf(log->host())).printPage(page);
                pdf.finish();
                check(canvas,
                    made.name + ", " + log->HojaPestanyas->tabText(page).toStdString() + ", " +
                        paper.name);
                settle();
            }
        }
        auto printer = testsupport::makePdfPrinter(path, QPageLayout::Portrait);
        print::PainterCanvas pdf(*printer);
        MeasuringCanvas canvas(pdf);
        print::ReportChoices choices;
        choices.sections.fill(true);
        choices.period = { std::floor(log->Records.FirstTime()), 0,
            std::floor(log->Records.LastTime()), 23, 1, false };
        print::ReportPrinter(canvas, source, printTextsOf(log->host()), {}).PrintReport(choices);
        pdf.finish();
        check(canvas, made.name + ", report");
        settle();
    }
    EXPECT_GT(printed, 100);
    std::string all;
    for (const std::string& f : found)
        all += f + "\n";
    EXPECT_EQ(found.size(), 0u) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AxisTitlesWindowTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "German" : "English");
    });

} // namespace axis_titles
