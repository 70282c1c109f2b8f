/*
 * Prints the spreadsheet page to real PDF files and reads the words back with their positions. The
 * first test checks line spacing, column heads and the point where each page breaks. The second
 * finds how many lines fit a page, then prints a count that fills pages exactly and compares the
 * printout's page count with the file's. In both, the canvas has to be finished and destroyed
 * before the file is read.
 */
#include "logwindow/SpreadsheetPrintout.h"

#include "print/PageFrame.h"
#include "print/PainterCanvas.h"
#include "tests/sheet/core/PrintedKindsLog.h"
#include "tests/support/PdfTestPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// Every caption: the English ones the tests know, else the text name without its prefix.
class PdfTexts : public sheet::SheetTexts {
public:
    std::string caption(std::string_view name) const override
    {
        // A caption that the English texts lack falls back to its own name, so CadenaXyz would
        // print as Xyz; heads are then not blank.
        std::string text = sheettest::englishTexts().caption(name);
        if (text.empty() && name.substr(0, 6) == "Cadena")
            text = std::string(name.substr(6));
        return text;
    }
};

TEST(SpreadsheetPrintoutPdf, RowsFollowTheLineHeightAndEveryPageHasItsHeads)
{
    const PdfTexts texts;
    sheettest::TestPrintLog log;
    sheettest::fillEveryPrintedKind(log, 400);
    // The log keeps a pointer to the texts, so they are declared before it and outlive it.
    log.log.texts = &texts;

    QTemporaryDir dir;
    const QByteArray keep = qgetenv("LUMARIX_KEEP_SHEET_PDF");
    // With the environment variable set, the PDF goes to that path and remains after the test;
    // otherwise it is deleted with the temporary directory.
    const QString path =
        keep.isEmpty() ? dir.filePath(QStringLiteral("sheet.pdf")) : QString::fromLocal8Bit(keep);
    auto printer = testsupport::makePdfPrinter(path);
    int pages = 0, lineHeight = 0, height = 0;
    {
        // The inner block ends the canvas's life before the file is read.
        print::PainterCanvas canvas(*printer);
        ASSERT_TRUE(canvas.isActive());
        canvas.setFontFamily(QStringLiteral("Arial"));
        // Measured after the font is set, since the expected row pitch is derived from it.
        lineHeight = canvas.textHeight(QStringLiteral("1lfgjpAZ"));
        height = canvas.pageHeight();
        print::PageFrame frame(canvas, print::FrameTexts { {}, {}, {}, QStringLiteral("now") });
        pages = PrintSpreadsheetPage(log, frame);
        ASSERT_TRUE(canvas.finish());
    }
    // More than three pages are needed so that several full pages, not just a last partial one,
    // are checked.
    ASSERT_GT(pages, 3);
    const auto words = testsupport::readPdfWords(path);
    // Guards the per-page indexing below against a file with fewer pages than were counted.
    ASSERT_GE(int(words.size()), pages);

    // Canvas sizes are in device units and PDF words in points, 72 to the inch; at 1200 dots per
    // inch a height of 200 units would be 12 points.
    const double toPoints = 72.0 / printer->resolution();
    const double pitch = lineHeight * toPoints;
    const double limit = 0.96 * height * toPoints;
    for (int p = 0; p < pages; ++p) {
        std::vector<double> rows;
        int voltageHeads = 0, totalHeads = 0;
        // Words ending in "msec" belong to the record times and so mark the rows.
        for (const testsupport::PdfWord& w : words[std::size_t(p)].words) {
            if (w.text.endsWith(QStringLiteral("msec")))
                rows.push_back(w.box.top());
            voltageHeads += w.text == QStringLiteral("L1N");
            totalHeads += w.text == QStringLiteral("Total");
        }
        EXPECT_EQ(voltageHeads, 3) << "page " << p + 1; // L1N (V) Min, Avg, Max
        EXPECT_GE(totalHeads, 3) << "page " << p + 1;
        ASSERT_FALSE(rows.empty());
        std::sort(rows.begin(), rows.end()); // pdftotext gives reading order, not height
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_NEAR(rows[i] - rows[i - 1], pitch, 0.6) << "page " << p + 1 << " row " << i;
        // The last page may end anywhere, so the break rule is checked on the others only.
        if (p + 1 < pages) {
            // The page ends with the first record whose line reaches 0.96 of the height.
            EXPECT_GE(rows.back() + 2 * pitch, limit) << "page " << p + 1;
            // With the check above, this keeps the top of the last row from two pitches before the
            // limit to less than one pitch after it.
            EXPECT_LT(rows.back() - pitch, limit) << "page " << p + 1;
        }
    }
}

// Lines that fill their last page exactly: the file holds the pages the printout counted, on
// A5, A4 and Letter; it held a blank page more.
TEST(SpreadsheetPrintoutPdf, LinesFillingTheLastPageLeaveNoBlankPage)
{
    const PdfTexts texts;
    QTemporaryDir dir;
    for (const QPageSize::PageSizeId paper : { QPageSize::A5, QPageSize::A4, QPageSize::Letter }) {
        // Prints the given number of records, one second apart, and returns the counted pages with
        // the file's path; the canvas is gone when it returns, so the file can be read.
        const auto print = [&](std::size_t lines, const QString& name) {
            sheettest::TestPrintLog log;
            for (std::size_t i = 0; i < lines; ++i)
                log.records.push_back(
                    sheettest::printedKindRecord(70, 46000 + double(i) / 86400, 50));
            log.log.texts = &texts;
            const QString path = dir.filePath(name);
            auto printer = testsupport::makePdfPrinter(path);
            // The paper is set before the canvas starts painting on the printer.
            printer->setPageSize(QPageSize(paper));
            print::PainterCanvas canvas(*printer);
            canvas.setFontFamily(QStringLiteral("Arial"));
            print::PageFrame frame(canvas, print::FrameTexts { {}, {}, {}, QStringLiteral("now") });
            const int pages = PrintSpreadsheetPage(log, frame);
            // A fatal assertion cannot be used in a lambda that returns a value.
            EXPECT_TRUE(canvas.finish());
            return std::pair { pages, path };
        };
        const QString what = QPageSize::name(paper);
        const QString stem = QString::number(int(paper));
        // The probe needs more than one page; otherwise its first page would not be full and the
        // row count would be too small.
        const auto [pages, path] = print(200, stem + QStringLiteral("-probe.pdf"));
        ASSERT_GT(pages, 1) << what.toStdString();
        const auto words = testsupport::readPdfWords(path);
        ASSERT_FALSE(words.empty()) << what.toStdString();
        // The rows of the first page, by the height of their times.
        std::set<int> rows;
        // Tops are rounded to tenths of a point and kept in a set, so times printed at the same
        // height count as one row.
        for (const testsupport::PdfWord& w : words.front().words)
            if (w.text.endsWith(QStringLiteral("msec")))
                rows.insert(int(std::lround(w.box.top() * 10)));
        const std::size_t perPage = rows.size();
        ASSERT_GT(perPage, 0u) << what.toStdString();
        // Two pages of lines; on narrow paper each run of groups takes its own two.
        const auto [full, fullPath] = print(2 * perPage, stem + QStringLiteral("-full.pdf"));
        // If a page holds 40 rows, 80 lines are printed, and each run of column groups takes two
        // pages, which makes the total even.
        EXPECT_EQ(full % 2, 0) << what.toStdString();
        EXPECT_EQ(testsupport::pdfInfoField(fullPath, QStringLiteral("Pages")),
            QString::number(full))
            << what.toStdString();
    }
}

} // namespace
