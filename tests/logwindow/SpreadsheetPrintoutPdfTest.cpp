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
#include <vector>

namespace {

// Every caption: the English ones the tests know, else the text name without its prefix.
class PdfTexts : public sheet::SheetTexts {
public:
    std::string caption(std::string_view name) const override
    {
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
    log.log.texts = &texts;

    QTemporaryDir dir;
    const QByteArray keep = qgetenv("LUMARIX_KEEP_SHEET_PDF");
    const QString path =
        keep.isEmpty() ? dir.filePath(QStringLiteral("sheet.pdf")) : QString::fromLocal8Bit(keep);
    auto printer = testsupport::makePdfPrinter(path);
    int pages = 0, lineHeight = 0, height = 0;
    {
        print::PainterCanvas canvas(*printer);
        ASSERT_TRUE(canvas.isActive());
        canvas.setFontFamily(QStringLiteral("Arial"));
        lineHeight = canvas.textHeight(QStringLiteral("1lfgjpAZ"));
        height = canvas.pageHeight();
        print::PageFrame frame(canvas, print::FrameTexts { {}, {}, {}, QStringLiteral("now") });
        pages = PrintSpreadsheetPage(log, frame);
        ASSERT_TRUE(canvas.finish());
    }
    ASSERT_GT(pages, 3);
    const auto words = testsupport::readPdfWords(path);
    ASSERT_GE(int(words.size()), pages);

    const double toPoints = 72.0 / printer->resolution();
    const double pitch = lineHeight * toPoints;
    const double limit = 0.96 * height * toPoints;
    for (int p = 0; p < pages; ++p) {
        std::vector<double> rows;
        int voltageHeads = 0, totalHeads = 0;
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
        if (p + 1 < pages) {
            // The page ends with the first record whose line reaches 0.96 of the height.
            EXPECT_GE(rows.back() + 2 * pitch, limit) << "page " << p + 1;
            EXPECT_LT(rows.back() - pitch, limit) << "page " << p + 1;
        }
    }
}

} // namespace
