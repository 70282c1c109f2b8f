/*
 * Runs the report printer and the whole report job against a fake log and checks pages, charts,
 * titles, progress, failures and cancels. The printer tests draw on a RecordingCanvas, which keeps
 * the drawn items with their page and place; the job tests write PDF files into a temporary
 * directory and look at what is left there. Both draw from FakeReportSource, whose records make
 * three one-hour intervals, so a section gives three times its shown charts, or its whole-log
 * charts. A test sets up the source and the choices before the run and reads the source's counters
 * afterwards.
 */
#include "FakePrintedLog.h"
#include "ProgramGerman.h"
#include "model/RecordKinds.h"
#include "print/RecordingCanvas.h"
#include "print/ReportJob.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfTestPrinter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using print::DrawnItem;
using print::RecordingCanvas;
using print::ReportSection;

namespace {

constexpr double kReportDay = 45000;
constexpr double kReportMinute = 1.0 / 1440;

// Serves the printer as log and as chart builder at once. The overrides pass what FakePrintedLog
// can answer on to it; the others keep counts, so a test can see that intervals begun were also
// ended, and can make one chosen chart fail.
class FakeReportSource : public FakePrintedLog, public print::ReportSource {
public:
    FakeReportSource()
    {
        // 10:00 to 13:00 every 10 minutes: three one-hour intervals.
        for (int k = 0; k <= 18; ++k) {
            RecordPtr record = MakeRecord('M');
            record->time = kReportDay + 10.0 / 24 + k * 10 * kReportMinute;
            list.Add(std::move(record));
        }
        hidden.setTitle(QStringLiteral("hidden"));
    }
    QString caption() const override { return FakePrintedLog::caption(); }
    QString pageCaption(int page) const override { return FakePrintedLog::pageCaption(page); }
    double rangeStart() const override { return start; }
    double rangeEnd() const override { return end; }
    char instrumentType() const override { return type; }
    const qz::vector& records() const override { return list; }
    platform::Chart* chart(int page, int index) const override
    {
        return FakePrintedLog::chart(page, index);
    }
    bool chartShown(int page, int index) const override
    {
        return FakePrintedLog::chartShown(page, index);
    }
    QString cell(print::PrintedGrid grid, int row, int column) const override
    {
        return FakePrintedLog::cell(grid, row, column);
    }
    QString text(print::PrintedText name) const override { return FakePrintedLog::text(name); }

    platform::Chart& hiddenChart() override { return hidden; }
    void setReportWindow(double s, double e) override { window = { s, e }; }
    void beginInterval(double, double) override { ++open; }
    void endInterval() override { --open; }
    void drawIntervalChart(ReportSection section, int index, double, double) override
    {
        // Counts before it throws, so the failing call is part of `drawn` and failAt matches once:
        // with failAt 2 the first and third calls draw and the second throws.
        ++drawn;
        if (section == failingSection && drawn == failAt)
            throw std::runtime_error("builder failed");
        lastDrawn = index;
    }
    int wholeLogCharts(ReportSection section) override
    {
        // Waveform claims one chart while prepareWholeLogChart gives null for it; together they
        // act as a section that takes a cell but has nothing to draw.
        return section == ReportSection::Waveform ? 1 : wholeLog;
    }
    platform::Chart* prepareWholeLogChart(ReportSection section, int) override
    {
        return section == ReportSection::Waveform ? nullptr : &hidden;
    }

    platform::Chart hidden;
    std::pair<double, double> window;
    // Intervals begun but not yet ended. It must be back at 0 after a run, also after one that
    // failed or was cancelled.
    int open = 0;
    int drawn = 0;
    int lastDrawn = -1;
    int wholeLog = 0;
    // Count is no section that gets drawn here, so nothing fails unless a test names one.
    ReportSection failingSection = ReportSection::Count;
    int failAt = 0;
};

print::ReportChoices choices()
{
    print::ReportChoices c;
    c.summary = false;
    // The whole day in steps of one hour, not forced to the clock. The records then give 10:00 to
    // 11:00, 11:10 to 12:10 and 12:20 to 13:00.
    c.period = { kReportDay, 0, kReportDay, 23, 5, false }; // 1 hour
    return c;
}

// The result is sized by the page the canvas has reached, so a page without charts shows as 0.
// Pages count from 1, the vector from 0.
std::vector<int> chartsPerPage(const RecordingCanvas& canvas)
{
    std::vector<int> counts(std::size_t(canvas.pageNumber()), 0);
    for (const DrawnItem& item : canvas.itemsOf(DrawnItem::Chart))
        ++counts[std::size_t(item.page - 1)];
    return counts;
}

print::PrintTexts reportTexts()
{
    print::PrintTexts t;
    t.frame.now = QStringLiteral("now");
    return t;
}

} // namespace

TEST(ReportPrinter, ChartsGoThreeToAPageEachClosedByItsHeader)
{
    FakeReportSource source;
    source.shown.insert({ LogPage::VoltsAmps, 0 });
    source.wholeLog = 1; // 3 intervals + 1 whole-log chart
    auto c = choices();
    c[ReportSection::VoltsAmps] = true;
    c[ReportSection::Statistics] = true;
    RecordingCanvas canvas(1400, 2000);
    print::ReportPrinter(canvas, source, reportTexts(), {}).PrintReport(c);
    EXPECT_EQ(chartsPerPage(canvas), (std::vector<int> { 3, 1 }));
    // Every page ends with the portrait header: its page text is drawn after the charts.
    for (int page = 1; page <= 2; ++page) {
        const DrawnItem* pageText = canvas.findText(QStringLiteral("Page %1").arg(page));
        ASSERT_NE(pageText, nullptr);
        EXPECT_EQ(pageText->page, page);
    }
    const auto charts = canvas.itemsOf(DrawnItem::Chart);
    // The fourth chart takes the top cell of the new page.
    EXPECT_EQ(charts[3].y, print::PageFrame::chartCellRect(0, 1, 3, 1400, 2000).top());
    EXPECT_EQ(source.open, 0);
    // The window given to the source is the span of the records, not the chosen hours 0 to 23.
    EXPECT_DOUBLE_EQ(source.window.first, source.list.FirstTime());
    EXPECT_DOUBLE_EQ(source.window.second, source.list.LastTime());
}

TEST(ReportPrinter, IntervalChartsFollowTheShownFlagsAndCarryTheirIntervalTitle)
{
    FakeReportSource source;
    source.shown.insert({ LogPage::VoltsAmps, 0 });
    source.shown.insert({ LogPage::VoltsAmps, 2 });
    auto c = choices();
    c[ReportSection::VoltsAmps] = true;
    RecordingCanvas canvas(1400, 2000);
    print::ReportPrinter printer(canvas, source, reportTexts(), {});
    printer.PrintReport(c);
    const auto charts = canvas.itemsOf(DrawnItem::Chart);
    // Charts 0 and 2 are shown and 1 is not: two charts in each of three intervals. They come
    // interval by interval, so items 0 and 1 share a title and item 2 opens the next interval.
    ASSERT_EQ(charts.size(), 6u);
    const QString first = printer.IntervalTitle(kReportDay + 10.0 / 24, kReportDay + 11.0 / 24);
    EXPECT_EQ(charts[0].text, QStringLiteral("Page2. ") + first);
    EXPECT_EQ(charts[1].text, charts[0].text);
    EXPECT_EQ(first, QStringLiteral("From 15/03/2023 10:00:00 To 15/03/2023 11:00:00"));
    EXPECT_NE(charts[2].text, charts[0].text);
}

TEST(ReportPrinter, SummaryAloneLeavesAHeaderOnlyPageAfterIt)
{
    FakeReportSource source;
    auto c = choices();
    c.summary = true;
    RecordingCanvas canvas(1400, 2000);
    print::ReportPrinter(canvas, source, reportTexts(), {}).PrintReport(c);
    // With no section chosen the report still runs on to a third page, which has its page text but
    // no chart.
    EXPECT_EQ(canvas.pageNumber(), 3);
    EXPECT_TRUE(canvas.itemsOf(DrawnItem::Chart).empty());
    EXPECT_EQ(canvas.findText(QStringLiteral("Page 3"))->page, 3);
}

TEST(ReportPrinter, WaveformWithoutWaveformRecordLeavesAnEmptyCell)
{
    FakeReportSource source;
    source.wholeLog = 1;
    auto c = choices();
    c[ReportSection::Waveform] = true;
    c[ReportSection::DipsSwells] = true;
    RecordingCanvas canvas(1400, 2000);
    print::ReportPrinter(canvas, source, reportTexts(), {}).PrintReport(c);
    const auto charts = canvas.itemsOf(DrawnItem::Chart);
    ASSERT_EQ(charts.size(), 1u);
    // The waveform keeps the first cell, though empty, so the one chart drawn stands in the
    // second, index 1.
    EXPECT_EQ(charts[0].y, print::PageFrame::chartCellRect(1, 1, 3, 1400, 2000).top());
}

TEST(ReportPrinter, FailingFrequencyIntervalIsSkippedNotRepeated)
{
    FakeReportSource source;
    source.shown.insert({ LogPage::FreqUnbal, 0 });
    source.failingSection = ReportSection::Frequency;
    source.failAt = 2;
    auto c = choices();
    c[ReportSection::Frequency] = true;
    RecordingCanvas canvas(1400, 2000);
    print::ReportPrinter(canvas, source, reportTexts(), {}).PrintReport(c);
    // Three calls for three intervals: the second throws, is not tried again and costs one chart,
    // and its interval is still closed.
    EXPECT_EQ(source.drawn, 3);
    EXPECT_EQ(canvas.itemsOf(DrawnItem::Chart).size(), 2u);
    EXPECT_EQ(source.open, 0);
}

TEST(ReportJob, FailureAbortsTheDocumentAndSaysWhatFailed)
{
    QTemporaryDir dir;
    FakeReportSource source;
    source.shown.insert({ LogPage::Power, 0 });
    source.failingSection = ReportSection::Power;
    source.failAt = 2;
    auto c = choices();
    c[ReportSection::Power] = true;
    const QString path = dir.filePath(QStringLiteral("failed.pdf"));
    auto printer = testsupport::makePdfPrinter(path, QPageLayout::Portrait);
    const print::ReportJobResult result = print::runReportJob(*printer, source, c, reportTexts(), {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, QStringLiteral("builder failed"));
    EXPECT_EQ(source.open, 0);
    // No page count can be read at the path, so the aborted run left no finished PDF there.
    EXPECT_TRUE(testsupport::pdfInfoField(path, QStringLiteral("Pages")).isEmpty());

    // The source goes on counting from the failed run, which no longer matters once no section is
    // set to fail. Three charts fit on one page.
    source.failingSection = ReportSection::Count;
    const QString good = dir.filePath(QStringLiteral("good.pdf"));
    printer = testsupport::makePdfPrinter(good, QPageLayout::Portrait);
    EXPECT_TRUE(print::runReportJob(*printer, source, c, reportTexts(), {}).ok);
    EXPECT_EQ(testsupport::pdfInfoField(good, QStringLiteral("Pages")), QStringLiteral("1"));
}

// A report over an earlier one on a disk that fills part way: the printer ends the cut document
// as if it were whole, yet the earlier report stays byte for byte, nothing is left beside it,
// and the reader is told that the disk is full, in the program's language.
TEST(ReportJob, AFullDiskKeepsTheEarlierReportAndSaysSo)
{
    QTemporaryDir dir;
    FakeReportSource source;
    for (int j = 0; j < 3; ++j)
        source.shown.insert({ LogPage::Power, j });
    auto c = choices();
    c[ReportSection::Power] = true;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    auto printer = testsupport::makePdfPrinter(path, QPageLayout::Portrait);
    ASSERT_TRUE(print::runReportJob(*printer, source, c, reportTexts(), {}).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes of the first, whole report serve twice: as the yardstick for the later comparison
    // and for the limit, half their size, under which the same report cannot be finished.
    const QByteArray earlier = file.readAll();
    file.close();

    struct Language {
        bool german;
        QString diskFull;
    };
    for (const Language& language : { Language { false, QStringLiteral("The disk is full.") },
             Language { true, QStringLiteral("Der Datenträger ist voll.") } }) {
        SCOPED_TRACE(language.german);
        // Lives longer than the run below, so the failure text is made while the program speaks
        // German. The English pass leaves it empty.
        std::optional<ProgramGerman> german;
        if (language.german)
            german.emplace();
        print::ReportJobResult result;
        {
            // The limit holds from the making of the printer to the end of the run and is lifted
            // at the closing brace, before the files are looked at. That is why `result` is
            // declared outside this block.
            const testsupport::FileSizeLimit full(std::uint64_t(earlier.size()) / 2);
            printer = testsupport::makePdfPrinter(path, QPageLayout::Portrait);
            result = print::runReportJob(*printer, source, c, reportTexts(), {});
        }
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.cancelled);
        EXPECT_TRUE(result.failure.contains(language.diskFull)) << result.failure.toStdString();
        EXPECT_TRUE(result.failure.contains(path)) << result.failure.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
        file.close();
        // Hidden files are listed too, so a leftover working file would be found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("report.pdf") });
    }
}

TEST(ReportPrinter, ProgressNamesThePageAndTheReportsPages)
{
    FakeReportSource source;
    for (int j = 0; j < 4; ++j)
        source.shown.insert({ LogPage::Power, j });
    source.wholeLog = 2;
    auto c = choices();
    c[ReportSection::Power] = true;
    c[ReportSection::Transients] = true;
    RecordingCanvas canvas(1400, 2000);
    print::ReportPrinter report(canvas, source, reportTexts(), {});
    std::vector<QString> said;
    report.setStatusSink([&](const QString& text) { said.push_back(text); });
    int pumped = 0;
    report.setPump([&] { return ++pumped > 0; });
    // 3 intervals of 4 charts and 2 transients: 14 cells, 5 pages.
    EXPECT_EQ(report.countPages(c), 5);
    report.PrintReport(c);
    EXPECT_EQ(canvas.pageNumber(), 5);
    ASSERT_GE(said.size(), 2u);
    EXPECT_TRUE(said.front().startsWith(QStringLiteral("Printing page 1 of 5. Printing Power ")))
        << said.front().toStdString();
    // The last message is left out, since it says that printing is finished and names no page.
    for (std::size_t i = 0; i + 1 < said.size(); ++i)
        EXPECT_TRUE(said[i].contains(QStringLiteral(" of 5. "))) << said[i].toStdString();
    // The twelve Power charts fill pages 1 to 4 exactly. The Transients message comes before their
    // first cell opens page 5, so it still names page 4.
    EXPECT_TRUE(said[said.size() - 2].startsWith(QStringLiteral("Printing page 4 of 5. Printing "
                                                                "Transients")))
        << said[said.size() - 2].toStdString();
    EXPECT_EQ(said.back(), QStringLiteral("Printing is finished!"));
    EXPECT_GE(pumped, 14); // at least once a cell
}

TEST(ReportJob, ACancelStopsAtOnceAndLeavesNoFile)
{
    QTemporaryDir dir;
    FakeReportSource source;
    source.shown.insert({ LogPage::Power, 0 });
    source.shown.insert({ LogPage::FreqUnbal, 0 });
    auto c = choices();
    c[ReportSection::Power] = true;
    c[ReportSection::Frequency] = true; // whose failures are skipped, a cancel is not
    for (int stopAt : { 2, 5 }) {
        SCOPED_TRACE(stopAt);
        const QString path = dir.filePath(QStringLiteral("cancelled.pdf"));
        auto printer = testsupport::makePdfPrinter(path, QPageLayout::Portrait);
        int pumped = 0;
        // The source is shared by both passes and its counter is not reset, so the draws of one
        // run are a difference.
        const int drawnBefore = source.drawn;
        // The last argument is the pump. Its call number stopAt returns false, which asks for the
        // stop; a count of exactly stopAt afterwards shows that it was not called again.
        const print::ReportJobResult result = print::runReportJob(
            *printer, source, c, reportTexts(), {}, nullptr, {}, [&] { return ++pumped < stopAt; });
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(pumped, stopAt);
        EXPECT_LE(source.drawn - drawnBefore, stopAt);
        EXPECT_EQ(source.open, 0);
        EXPECT_FALSE(QFile::exists(path));
    }
}
