// A report of a made log that holds every kind of record, printed through the log window as the
// report command prints it: each section redraws its page's charts with the interval's records,
// titles them after its page, and the whole-log sections print one cell per capture.
#include "FrameHost.h"
#include "app/LogOpening.h"
#include "app/PrintedLogWindow.h"
#include "logview/PageTable.h"
#include "logwindow/PageController.h"
#include "logwindow/SummarySheet.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/HarmonicsPage.h"
#include "model/PerfilRMS.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "print/RecordingCanvas.h"
#include "print/ReportJob.h"
#include "print/ReportPrinter.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

using print::ReportSection;

// Each test gets a freshly written log opened in a log window, then compares what a report draws
// with what that window holds. The charts() helpers print to a canvas that records its items
// instead of painting them, so tests can check titles, series counts and axis ranges directly.
class ReportSectionsTest : public LogOpeningFixture {
protected:
    // SetUp reads this through virtual dispatch, so a derived fixture changes the length of the
    // log just by overriding it.
    virtual int recordsPerKind() const { return 3; }

    void SetUp() override
    {
        // The base fixture goes first, because dir and opening, used below, come from it.
        LogOpeningFixture::SetUp();
        wzdgen::LogSpec spec;
        spec.instrument = 'F';
        spec.kinds = wzdgen::RecordKindsOfWzd();
        spec.count = recordsPerKind();
        const auto path = madelogs::WriteLogFile(spec, dir.path().toStdString(), "every");
        window = opening.OpenChosenFile(QString::fromStdString(path.string()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // window without checking it again.
        ASSERT_NE(window, nullptr);
    }

    // The whole log at "1 day": one interval.
    print::ReportChoices choicesOf(std::initializer_list<ReportSection> sections) const
    {
        print::ReportChoices choices;
        // Only the requested sections are to print; a test that wants the summary as well turns it
        // back on itself.
        choices.summary = false;
        for (ReportSection section : sections)
            choices[section] = true;
        // Times are day numbers with the time of day as the fraction, so floor gives the date:
        // 45000.75 becomes 45000. Running from hour 0 of the first day to hour 23 of the last
        // keeps the period around every record, whatever time the log starts.
        choices.period = { std::floor(window->Records.FirstTime()), 0,
            std::floor(window->Records.LastTime()), 23, 1, false };
        return choices;
    }

    // The charts of a report of `section` alone.
    std::vector<print::DrawnItem> charts(ReportSection section)
    {
        return charts(choicesOf({ section }));
    }
    // Takes the choices as given, for tests that change the step or the harmonics display before
    // printing.
    std::vector<print::DrawnItem> charts(const print::ReportChoices& choices)
    {
        print::RecordingCanvas canvas(9917, 14033); // A4 at 1200 dpi
        {
            // The wrapper lives only for this block, so it is already destroyed when a caller goes
            // on to compare the state of the window after a report.
            PrintedLogWindow log(*window);
            print::ReportPrinter(canvas, log, {}, {}).PrintReport(choices);
        }
        // The items outlive the canvas, which ends with this call. The dips and swells test still
        // reads the series through an item's chart, so that chart must stay valid without the
        // canvas.
        return canvas.itemsOf(print::DrawnItem::Chart);
    }

    // Counts the visible panel slots from first to last, both included: 0 to 7 looks at eight
    // slots, 1 to 1 at a single one.
    int shownCharts(int page, int first, int last) const
    {
        int shown = 0;
        for (int j = first; j <= last; ++j)
            shown += window->panelOf(page).Visible[j] ? 1 : 0;
        return shown;
    }

    // Set by SetUp and not deleted by this fixture.
    TVen* window = nullptr;
};

// The expected number of charts is read from the page's own panel rather than fixed here, so the
// test follows whichever charts the made log causes to be shown.
TEST_F(ReportSectionsTest, EveryIntervalSectionPrintsItsShownChartsWithTheirSeries)
{
    // One row per section: the page it draws from, the inclusive range of that page's chart slots,
    // and the parts of the expected title. Frequency and Unbalance share a page, so they have one
    // slot each and captions of their own.
    struct Case {
        ReportSection section;
        int page;
        int first;
        int last;
        const char* separator;
        const char* caption = nullptr; // the page's tab when null
    };
    const Case cases[] = {
        { ReportSection::VoltsAmps, LogPage::VoltsAmps, 0, 7, ". " },
        { ReportSection::Harmonics, LogPage::NuevosArmonicos, 0, 7, ". " },
        { ReportSection::Frequency, LogPage::FreqUnbal, 0, 0, ". ", "Frequency" },
        { ReportSection::Unbalance, LogPage::FreqUnbal, 1, 1, " V/A. ", "Unbalance" },
        { ReportSection::Flicker, LogPage::Flicker, 0, 7, ". " },
        { ReportSection::Power, LogPage::Power, 0, 7, ". " },
        { ReportSection::Energy, LogPage::Energy, 0, 7, ". " },
        { ReportSection::Mains, LogPage::MainsSign, 0, 7, ". " },
        { ReportSection::PowerHarm, LogPage::PowerHarm, 0, 7, ". " },
    };
    for (const Case& c : cases) {
        // A page is laid out (its charts created and shown) once it has been the active one.
        window->HojaPestanyas->setCurrentIndex(c.page);
        const QString where = window->HojaPestanyas->tabText(c.page);
        const int shown = shownCharts(c.page, c.first, c.last);
        // Without a shown chart the comparison below could pass as 0 equal to 0 and prove nothing.
        ASSERT_GT(shown, 0) << where.toStdString();
        const std::vector<print::DrawnItem> drawn = charts(c.section);
        ASSERT_EQ(int(drawn.size()), shown) << where.toStdString();
        // For Unbalance this gives "Unbalance V/A. ", so each of its titles has to begin
        // "Unbalance V/A. From ".
        const QString caption =
            (c.caption ? QString::fromLatin1(c.caption) : where) + QLatin1String(c.separator);
        for (const print::DrawnItem& item : drawn) {
            EXPECT_GT(item.series, 0) << where.toStdString();
            EXPECT_TRUE(item.text.startsWith(caption + QStringLiteral("From ")))
                << item.text.toStdString();
        }
    }
}

// The step is read from the page's own edit boxes, so the test does not depend on their default
// values.
TEST_F(ReportSectionsTest, AggregatedEnergyTitlesCarryTheAggregationStep)
{
    window->HojaPestanyas->setCurrentIndex(LogPage::Energy);
    QWidget* sheet = window->sheet(LogPage::Energy);
    auto* aggregate = sheet->findChild<QAbstractButton*>(QStringLiteral("CheckAggregate"));
    ASSERT_NE(aggregate, nullptr);
    const QString minutes = sheet->findChild<QLineEdit*>(QStringLiteral("MinAgregarE"))->text();
    const QString seconds = sheet->findChild<QLineEdit*>(QStringLiteral("SecAgregarE"))->text();
    // With 5 and 0 in the boxes the ending is a new line followed by "Aggregation interval:  5m.
    // 0s.", including the two spaces after the colon.
    const QString step = QStringLiteral("\nAggregation interval:  ") + minutes +
        QStringLiteral("m. ") + seconds + QStringLiteral("s.");

    // The comparison below works both ways: with the box off no title may end with the step, and
    // with it on every title must.
    for (bool on : { false, true }) {
        aggregate->setChecked(on);
        const std::vector<print::DrawnItem> drawn = charts(ReportSection::Energy);
        ASSERT_FALSE(drawn.empty());
        for (const print::DrawnItem& item : drawn)
            EXPECT_EQ(item.text.endsWith(step), on) << item.text.toStdString();
    }
}

// The expected cell counts are worked out from the log's records and profiles, independently of
// the printing code.
TEST_F(ReportSectionsTest, WholeLogSectionsPrintEveryCapture)
{
    int transients = 0, inrush = 0, profileCells = 0;
    for (std::uint32_t i = 0; i < window->Records.Count(); ++i) {
        transients += window->Records.Item(i).kindTag == 'T';
        inrush += window->Records.Item(i).kindTag == '0';
    }
    // A profile prints one cell for each bit set in its mask, so a mask of binary 101 adds two
    // cells.
    for (const PerfilRMS* p : window->Profiles)
        profileCells += std::popcount(unsigned(p->profileMask));
    // A kind with no captures would let its section pass by printing nothing.
    ASSERT_GT(transients, 0);
    ASSERT_GT(inrush, 0);
    ASSERT_GT(profileCells, 0);
    for (int page : { LogPage::Transients, LogPage::EventProf, LogPage::Inrush })
        window->HojaPestanyas->setCurrentIndex(page);

    // The transients row leaves title default-constructed, which every text starts with, so for
    // that section only the presence of some text is checked.
    struct Case {
        ReportSection section;
        int cells;
        QString title;
    };
    const Case cases[] = {
        { ReportSection::Transients, transients, {} },
        { ReportSection::EventProfiles, profileCells,
            window->HojaPestanyas->tabText(LogPage::EventProf) + QStringLiteral(". ") },
        { ReportSection::Inrush, inrush,
            window->HojaPestanyas->tabText(LogPage::Inrush) + QStringLiteral(". ") },
    };
    for (const Case& c : cases) {
        const std::vector<print::DrawnItem> drawn = charts(c.section);
        ASSERT_EQ(int(drawn.size()), c.cells) << int(c.section);
        for (const print::DrawnItem& item : drawn) {
            EXPECT_GT(item.series, 0) << int(c.section);
            EXPECT_TRUE(item.text.startsWith(c.title)) << item.text.toStdString();
            // The title must go on after the page's caption; the caption alone is not enough.
            EXPECT_GT(item.text.size(), c.title.size()) << int(c.section);
        }
    }
}

// Printouts give the year in four digits, the page as the desktop writes its dates.
TEST_F(ReportSectionsTest, SummaryPrintsTheRecordingTimesWithFourDigitYears)
{
    // Day 0 of the record times is 30 December 1899, so day 36526 is 1 January 2000 and the year
    // looked for would be "2000".
    const QString year = QString::number(
        QDate(1899, 12, 30).addDays(qint64(std::floor(window->Records.FirstTime()))).year());
    PrintedLogWindow log(*window);
    // Both rows are compared with the year of the first record, so the made log must not run
    // across a new year.
    for (int row : { 2, 3 }) {
        const QString printed = log.cell(print::PrintedGrid::MeasSummary, row, 1);
        EXPECT_TRUE(printed.contains(year)) << printed.toStdString();
    }
    EXPECT_EQ(log.cell(print::PrintedGrid::MeasSummary, 0, 0),
        window->Summary->grid(summary::MeasSummary)->item(0, 0)->text());
}

// A report made before the Dips and Swells page was ever shown prints its events all the same.
TEST_F(ReportSectionsTest, DipsAndSwellsSectionHasItsEventsWithoutAVisitToThePage)
{
    // Makes sure the log really has dips, so that an empty chart below can only come from the
    // printing.
    ASSERT_GT(window->Records.CountOfKind(Dip::KindTag), 0u);
    const auto drawn = charts(ReportSection::DipsSwells);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].series, 7); // two curves of each kind, dips, swells, interruptions
    int points = 0;
    // Series 0 to 3 are the curves and 4 to 6 the events. The points are summed over the three
    // event series, so one kind of event may be absent from the log.
    for (int i = 4; i < drawn[0].chart->seriesCount(); ++i)
        points += int(drawn[0].chart->series(i).count());
    EXPECT_GT(points, 0);
}

// Prints the same choices twice, first on the recording canvas and then through the print job into
// a PDF, and expects both to take the same number of pages.
TEST_F(ReportSectionsTest, ReportOfEverySectionReachesPaper)
{
    for (int page : { LogPage::NuevosArmonicos, LogPage::Power, LogPage::Energy,
             LogPage::Transients, LogPage::VoltsAmps })
        window->HojaPestanyas->setCurrentIndex(page);
    const auto sections = { ReportSection::VoltsAmps, ReportSection::Harmonics,
        ReportSection::Power, ReportSection::Energy, ReportSection::Transients };
    print::ReportChoices choices = choicesOf(sections);
    choices.summary = true;
    print::RecordingCanvas canvas(9917, 14033); // A4 at 1200 dpi
    {
        PrintedLogWindow log(*window);
        print::ReportPrinter(canvas, log, {}, {}).PrintReport(choices);
    }

    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        const auto printer = testsupport::makePdfPrinter(path, QPageLayout::Portrait);
        PrintedLogWindow log(*window);
        const print::ReportJobResult result = print::runReportJob(*printer, log, choices, {}, {});
        ASSERT_TRUE(result.ok) << result.failure.toStdString();
    }
    EXPECT_EQ(testsupport::pdfInfoField(path, QStringLiteral("Pages")),
        QString::number(canvas.pageNumber()));
    // The "-" makes pdftotext write to standard output instead of to a file.
    const QString words =
        testsupport::runPdfTool(QStringLiteral("pdftotext"), { path, QStringLiteral("-") });
    for (int page : { LogPage::NuevosArmonicos, LogPage::Power, LogPage::Energy })
        EXPECT_TRUE(words.contains(window->HojaPestanyas->tabText(page) + QStringLiteral(". From")))
            << window->HojaPestanyas->tabText(page).toStdString();
}

// Two hours and ten minutes of records: a "1 hour" report has three intervals.
class ReportIntervalsTest : public ReportSectionsTest {
protected:
    int recordsPerKind() const override { return 13; }

    print::ReportChoices hourly(std::initializer_list<ReportSection> sections) const
    {
        print::ReportChoices choices = choicesOf(sections);
        // Replaces only the step; the dates and hours set by choicesOf stay.
        choices.period.stepIndex = 5; // 1 hour
        return choices;
    }
};

// Record times count in days, so an hour is 1/24.
constexpr double kHour = 1.0 / 24;
// Serves as the tolerance when axis limits are compared with record times.
constexpr double kSecond = 1.0 / 86400;

TEST_F(ReportIntervalsTest, EverySectionsChartsSpanTheirOwnInterval)
{
    const ReportSection sections[] = { ReportSection::VoltsAmps, ReportSection::Harmonics,
        ReportSection::Frequency, ReportSection::Unbalance, ReportSection::Flicker,
        ReportSection::Power, ReportSection::Energy, ReportSection::Mains,
        ReportSection::PowerHarm };
    for (int page :
        { LogPage::NuevosArmonicos, LogPage::FreqUnbal, LogPage::Flicker, LogPage::Power,
            LogPage::Energy, LogPage::MainsSign, LogPage::PowerHarm, LogPage::VoltsAmps })
        window->HojaPestanyas->setCurrentIndex(page);
    const double first = window->Records.FirstTime();
    const double last = window->Records.LastTime();
    // A span of more than two hours is what makes the limit below meaningful: an axis drawn over
    // the whole log would exceed one hour and fail.
    ASSERT_GT(last - first, 2 * kHour);
    for (ReportSection section : sections) {
        print::ReportChoices choices = hourly({ section });
        // A histogram has harmonic orders along the bottom, which cannot be compared with times,
        // so both harmonic sections are switched to their time display.
        choices.harmonics = choices.powerHarmonics = print::HarmonicsDisplay::TimeEvolution;
        const std::vector<print::DrawnItem> drawn = charts(choices);
        ASSERT_FALSE(drawn.empty()) << int(section);
        for (const print::DrawnItem& item : drawn) {
            EXPECT_GT(item.series, 0) << item.text.toStdString();
            EXPECT_GE(item.bottomMin, first - kSecond) << item.text.toStdString();
            EXPECT_LE(item.bottomMax - item.bottomMin, kHour + kSecond) << item.text.toStdString();
        }
    }
}

// Takes the report made from the Volts/Amps page as the reference, then repeats it from two other
// pages and expects the same titles and series.
TEST_F(ReportIntervalsTest, TheReportsChannelsDoNotDependOnThePageLastVisited)
{
    for (int page : { LogPage::Power, LogPage::VoltsAmps })
        window->HojaPestanyas->setCurrentIndex(page);
    const print::ReportChoices choices = hourly({ ReportSection::VoltsAmps, ReportSection::Power });
    const std::vector<print::DrawnItem> fromVoltsAmps = charts(choices);
    ASSERT_FALSE(fromVoltsAmps.empty());

    for (int page : { LogPage::DipsSwells, LogPage::Summary }) {
        window->HojaPestanyas->setCurrentIndex(page);
        // Held by value, so it still shows the state before the report when compared afterwards.
        const PageChrome before = window->PageControl->chrome();
        const std::vector<print::DrawnItem> drawn = charts(choices);
        // Has to be fatal, since the loop below indexes both lists with the same k.
        ASSERT_EQ(drawn.size(), fromVoltsAmps.size()) << page;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            EXPECT_EQ(drawn[k].text, fromVoltsAmps[k].text);
            EXPECT_EQ(drawn[k].series, fromVoltsAmps[k].series) << drawn[k].text.toStdString();
            EXPECT_GT(drawn[k].series, 0) << drawn[k].text.toStdString();
        }
        // The screen is left as it was.
        EXPECT_TRUE(window->PageControl->chrome().channels == before.channels) << page;
        EXPECT_EQ(window->HojaPestanyas->currentIndex(), page);
    }
}

TEST_F(ReportIntervalsTest, TheDialogsHarmonicsDisplayDrawsTheSectionAndThePageKeepsItsOwn)
{
    window->HojaPestanyas->setCurrentIndex(LogPage::NuevosArmonicos);
    // The downcast is unchecked and holds only because this index belongs to the harmonics page.
    const auto& page = static_cast<const pages::HarmonicsPage&>(
        window->PageControl->page(LogPage::NuevosArmonicos));
    // A copy, not a reference, so that the report cannot change it before the comparison at the
    // end.
    const charts::HarmonicsOptions before = page.options();
    // The page must start on the histogram, so that asking for the time evolution really differs
    // from what it shows.
    ASSERT_TRUE(before[charts::ArmHistogram].checked);
    const double first = window->Records.FirstTime();

    print::ReportChoices choices = hourly({ ReportSection::Harmonics });
    choices.harmonics = print::HarmonicsDisplay::TimeEvolution;
    const std::vector<print::DrawnItem> overTime = charts(choices);
    choices.harmonics = print::HarmonicsDisplay::Histogram;
    const std::vector<print::DrawnItem> spectra = charts(choices);
    ASSERT_FALSE(overTime.empty());
    ASSERT_EQ(spectra.size(), overTime.size());
    for (const print::DrawnItem& item : overTime)
        EXPECT_GE(item.bottomMin, first - kSecond) << "a time axis";
    // Orders are small numbers while day numbers of present-day logs are above 36526, so a limit
    // of 100 tells the two axes apart.
    for (const print::DrawnItem& item : spectra)
        EXPECT_LT(item.bottomMin, 100) << "an axis of orders";
    const charts::HarmonicsOptions after = page.options();
    for (int box : { charts::ArmHistogram, charts::ArmTimeEvol, charts::ArmPhaseAngle })
        EXPECT_EQ(after[std::size_t(box)].checked, before[std::size_t(box)].checked) << box;
}

} // namespace
