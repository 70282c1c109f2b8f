/*
 * Prints pages from a fake log into real PDF files and judges the result by reading those files
 * back. A test fills the log with charts or grids, gets a PDF printer for a path in a temporary
 * directory and passes both to printWith, which runs a drawing callback on a canvas and finishes
 * the document. The file is read only after that succeeds. The layout tests then look up words and
 * their coordinates in the text that pdftotext extracts, while the last test cuts a finished file
 * at chosen offsets and asks PdfEndsWhole about each result.
 */
#include "FakePrintedLog.h"
#include "platform/chart/ChartSeries.h"
#include "print/PagePrinter.h"
#include "print/PainterCanvas.h"
#include "print/core/PdfCompleteness.h"
#include "tests/support/PdfTestPrinter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Adds one line series of 500 points, a sine swinging between about 225 and 235 over roughly two
// periods. The divisor 40.0 has to stay floating point: an integer division would turn the curve
// into steps of 40 equal values.
void fillChart(platform::Chart& chart, const QString& name)
{
    platform::ChartSeries& series = chart.addSeries(platform::SeriesKind::Line);
    series.setTitle(name);
    std::vector<double> x, y;
    for (int i = 0; i < 500; ++i) {
        x.push_back(i);
        y.push_back(230 + 5 * std::sin(i / 40.0));
    }
    series.setData(std::move(x), std::move(y));
    chart.leftAxis().setTitle(QStringLiteral("Volts"));
}

// One document on the printer's canvas in the font the print commands set; false when the
// canvas could not start or finish it.
bool printWith(QPrinter& printer, const FakePrintedLog& log, const print::PrintTexts& texts,
    const std::function<void(print::PagePrinter&)>& draw)
{
    // The canvas is declared before the page printer that draws on it, so it also outlives it.
    // Callers read the file while their QPrinter still exists, so the document must be complete
    // once finish() returns and cannot wait for the printer's destructor.
    print::PainterCanvas canvas(printer);
    if (!canvas.isActive())
        return false;
    canvas.setFontFamily(QStringLiteral("Arial"));
    print::PagePrinter pages(canvas, log, texts);
    draw(pages);
    return canvas.finish();
}

} // namespace

// A chart page on a real PDF: one landscape A4 page whose words carry the log's time range
// in the title, the file name in the header, and the charts' own texts as text.
TEST(PdfPrintout, ChartPageIsOneLandscapePageWithTitleAndChartsAsText)
{
    QTemporaryDir dir;
    // LUMARIX_KEEP_PDF=1 keeps the file for a look.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("LUMARIX_KEEP_PDF"));
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    FakePrintedLog log;
    fillChart(log.addChart(LogPage::VoltsAmps, 0), QStringLiteral("V1 avg"));
    fillChart(log.addChart(LogPage::VoltsAmps, 1), QStringLiteral("V2 avg"));
    auto printer = testsupport::makePdfPrinter(path);
    printer->setDocName(QStringLiteral("Power Quality Monitor report"));
    print::PrintTexts texts;
    texts.frame.now = QStringLiteral("12/05/2026 10:00:00");
    ASSERT_TRUE(printWith(*printer, log, texts,
        [](print::PagePrinter& pages) { pages.printPage(LogPage::VoltsAmps); }));
    EXPECT_EQ(testsupport::pdfInfoField(path, QStringLiteral("Pages")), QStringLiteral("1"));
    // 842 by 595 points is A4 with its long side across (297 by 210 mm at 72 points to the inch).
    // The prefix match leaves the text after the two numbers open.
    EXPECT_TRUE(testsupport::pdfInfoField(path, QStringLiteral("Page size"))
                    .startsWith(QStringLiteral("842 x 595")));
    EXPECT_EQ(testsupport::pdfInfoField(path, QStringLiteral("Title")),
        QStringLiteral("Power Quality Monitor report"));

    // With -bbox each word comes out as its own element with its coordinates, and the final "-"
    // sends the output to stdout instead of a file.
    const QString words = testsupport::runPdfTool(
        QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    // Words are split at spaces, so a date and its time never stand in one element; section()
    // therefore keeps only the part before the first space. The surrounding > and < make the match
    // cover a whole word rather than part of a longer one.
    for (const QString& word : { texts.dateTime(log.start).section(QLatin1Char(' '), 0, 0),
             texts.dateTime(log.end).section(QLatin1Char(' '), 0, 0), QStringLiteral("feeder.wzd"),
             QStringLiteral("Volts"), QStringLiteral("Page2.") })
        EXPECT_TRUE(words.contains(QStringLiteral(">") + word + QStringLiteral("<")))
            << word.toStdString();
    // The title sits centred near the top: its first word lies within the upper tenth.
    const QRegularExpression titleWord(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>Page2\\.<"));
    const auto match = titleWord.match(words);
    ASSERT_TRUE(match.hasMatch());
    // The y values count downwards from the top edge, in points, so the limit here is 59.5.
    EXPECT_LT(match.captured(1).toDouble(), 595 * 0.1);
    if (!dir.autoRemove())
        std::printf("kept %s\n", qPrintable(path));
}

// The summary on every paper a user can choose, read back from the PDF: every row of every
// section is there, above the page border and below the header.
TEST(PdfPrintout, SummaryKeepsEveryRowOnEveryPaperSize)
{
    struct Paper {
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        const char* name;
    };
    const Paper papers[] = {
        { QPageSize::A5, QPageLayout::Landscape, "a5-landscape" },
        { QPageSize::A5, QPageLayout::Portrait, "a5-portrait" },
        { QPageSize::A4, QPageLayout::Portrait, "a4-portrait" },
        { QPageSize::A4, QPageLayout::Landscape, "a4-landscape" },
        { QPageSize::Letter, QPageLayout::Landscape, "letter-landscape" },
    };
    QTemporaryDir dir;
    // Only the presence of the variable counts, so even LUMARIX_KEEP_PDF=0 keeps the directory,
    // with one PDF for each paper printed.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("LUMARIX_KEEP_PDF"));
    FakePrintedLog log;
    log.type = '5';
    // Each grid gets its own prefix, so a word read back from the page, such as evL7, tells both
    // its grid and its row.
    log.fillGrid(print::PrintedGrid::InstInfo, 3, QStringLiteral("in"));
    log.fillGrid(print::PrintedGrid::SoftwareInfo, 3, QStringLiteral("sw"));
    log.fillGrid(print::PrintedGrid::MeasSummary, 22, QStringLiteral("ms"));
    log.fillGrid(print::PrintedGrid::RecSummary, 10, QStringLiteral("rs"));
    log.fillGrid(print::PrintedGrid::EventsSummary, 10, QStringLiteral("ev"));
    log.texts[print::PrintedText::GBEventsSummary] = QStringLiteral("EventsSummary");
    print::PrintTexts texts;
    texts.frame.now = QStringLiteral("19/03/2026 10:00:00");
    for (const Paper& paper : papers) {
        const QString path = dir.filePath(QString::fromLatin1(paper.name) + ".pdf");
        auto printer = testsupport::makePdfPrinter(path, paper.orientation);
        // The size has to be set before printing starts, as the page layout is fixed for a page
        // already being painted. Changing the size keeps the orientation given to makePdfPrinter.
        printer->setPageSize(QPageSize(paper.size));
        ASSERT_TRUE(printWith(*printer, log, texts,
            [](print::PagePrinter& pages) { pages.PrintSummaryPage(); }))
            << paper.name;
        const QString words = testsupport::runPdfTool(
            QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
        // The height comes from the PDF itself because it differs by paper, and the limits below
        // scale with it: on A5 landscape, about 420 points high, words must lie between 21 and
        // 411.6.
        const QRegularExpression pageBox(
            QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
        const auto page = pageBox.match(words);
        ASSERT_TRUE(page.hasMatch()) << paper.name;
        const double height = page.captured(2).toDouble();
        // Captures the top, the bottom and the text of each grid word. The pattern depends on the
        // order in which pdftotext writes the attributes.
        const QRegularExpression word(QStringLiteral(
            "yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">((?:in|sw|ms|rs|ev)[LV][0-9]+)<"));
        QStringList found;
        // This loop can only judge words that reached the page; a row that was dropped fails
        // nothing here, so the names are collected and checked for presence afterwards.
        for (auto it = word.globalMatch(words); it.hasNext();) {
            const auto m = it.next();
            found << m.captured(3);
            EXPECT_LE(m.captured(2).toDouble(), 0.98 * height) << paper.name << " "
                                                               << m.captured(3).toStdString();
            EXPECT_GE(m.captured(1).toDouble(), 0.05 * height) << paper.name << " "
                                                               << m.captured(3).toStdString();
        }
        for (const char* prefix : { "evL", "evV", "rsL", "msL", "inL", "swL" })
            for (int row = 0; row < 10; ++row) {
                // The in and sw grids were filled with 3 rows, so only rows 0 to 2 are expected of
                // them; the other prefixes are checked for rows 0 to 9.
                if ((prefix[0] == 'i' || prefix[0] == 's') && row > 2)
                    continue;
                const QString name = QString::fromLatin1(prefix) + QString::number(row);
                EXPECT_TRUE(found.contains(name)) << paper.name << " " << name.toStdString();
            }
    }
    if (!dir.autoRemove())
        std::printf("kept %s\n", qPrintable(dir.path()));
}

// A chart page on A5 landscape, read back: the Filename label and the file name lie below
// the date line, inside the file box.
TEST(PdfPrintout, ChartPageHeaderOnA5KeepsTheFileLabelBelowTheDate)
{
    QTemporaryDir dir;
    dir.setAutoRemove(!qEnvironmentVariableIsSet("LUMARIX_KEEP_PDF"));
    const QString path = dir.filePath(QStringLiteral("a5-chart.pdf"));
    FakePrintedLog log;
    fillChart(log.addChart(LogPage::VoltsAmps, 0), QStringLiteral("V1 avg"));
    auto printer = testsupport::makePdfPrinter(path);
    printer->setPageSize(QPageSize(QPageSize::A5));
    print::PrintTexts texts;
    texts.frame.now = QStringLiteral("19/03/2026 10:00:00");
    ASSERT_TRUE(printWith(*printer, log, texts,
        [](print::PagePrinter& pages) { pages.printPage(LogPage::VoltsAmps); }));
    const QString words = testsupport::runPdfTool(
        QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    // Returns the top and bottom of the first element holding exactly this word, or -1 for both
    // when there is none. Escaping keeps the dot in a file name from matching any character.
    auto box = [&](const QString& word) {
        const QRegularExpression at(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                                                   "yMax=\"([0-9.]+)\">") +
            QRegularExpression::escape(word) + QLatin1Char('<'));
        const auto m = at.match(words);
        return m.hasMatch() ? std::pair { m.captured(1).toDouble(), m.captured(2).toDouble() }
                            : std::pair { -1.0, -1.0 };
    };
    const auto date = box(QStringLiteral("19/03/2026"));
    const auto label = box(QStringLiteral("Filename"));
    const auto name = box(QStringLiteral("feeder.wzd"));
    // Missing words must stop the test here, since a -1 could satisfy the comparisons below: with
    // no date found, any label position would count as below it.
    ASSERT_GT(date.first, 0);
    ASSERT_GT(label.first, 0);
    ASSERT_GT(name.first, 0);
    EXPECT_GE(label.first, date.second);
    // Half a point of overlap is allowed between the label's box and the name's.
    EXPECT_GE(name.first, label.second - 0.5);
    if (!dir.autoRemove())
        std::printf("kept %s\n", qPrintable(path));
}

// What a full disk leaves of a printed PDF is told from the whole document: its end cut off
// anywhere, or bytes lost before its cross-reference table, which moves the table away from
// where the trailer says it is.
TEST(PdfPrintout, OnlyAWholeDocumentEndsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("whole.pdf"));
    FakePrintedLog log;
    fillChart(log.addChart(LogPage::VoltsAmps, 0), QStringLiteral("V1 avg"));
    auto printer = testsupport::makePdfPrinter(path);
    ASSERT_TRUE(printWith(
        *printer, log, {}, [](print::PagePrinter& pages) { pages.printPage(LogPage::VoltsAmps); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_GT(whole.size(), 2000);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool endsWhole;
    };
    // The leading line break keeps the search from hitting the end of "startxref", and the +1
    // steps over it to the table's first letter. If nothing is found, -1 becomes 0 and the next
    // check fails.
    const qsizetype xref = whole.lastIndexOf("\nxref") + 1;
    ASSERT_GT(xref, 1000);
    // The last damaged copy with content loses bytes 1000 to 1099 but keeps its ending intact, so
    // looking for %%EOF alone would not reveal it: a table written at 5000 would now start at 4900
    // while the trailer still says 5000.
    const Case cases[] = {
        { "whole", whole, true },
        { "without its last line break", whole.chopped(1), true },
        { "cut inside %%EOF", whole.chopped(3), false },
        { "cut before the trailer", whole.left(xref + 20), false },
        { "cut to half", whole.left(whole.size() / 2), false },
        { "a block lost before the table", whole.left(1000) + whole.mid(1100), false },
        { "empty", QByteArray(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString damaged = dir.filePath(QStringLiteral("damaged.pdf"));
        QFile out(damaged);
        // All cases reuse one file name, so truncating matters: a shorter case must not keep the
        // tail of the one before it.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        // Closing first flushes the written bytes to disk, and reopening gives a read handle
        // positioned at the start. The handle is valid only while the file is open, so the close
        // comes after the check.
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(print::PdfEndsWhole(out.handle()), c.endsWhole);
        out.close();
    }
}
