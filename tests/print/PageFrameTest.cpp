/*
 * Checks where page headers, borders, chart cells and logos land, by drawing on a RecordingCanvas
 * and comparing the recorded items with positions worked out from the page size. Its text has
 * fixed proportions, one font size wide per character and two high, so expected pixels can be
 * computed by hand. The expected values go through the same pixel() conversion as the drawing, so
 * no rounding rule is repeated here. A last test draws on a real PDF through PainterCanvas and
 * reads it back with PDF tools.
 */
#include "print/PageFrame.h"
#include "print/PainterCanvas.h"
#include "print/RecordingCanvas.h"
#include "print/ReportLogo.h"
#include "tests/support/PdfTestPrinter.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using print::DrawnItem;
using print::PageFrame;
using print::pixel;
using print::RecordingCanvas;

namespace {

print::FrameTexts fixedTexts()
{
    // A fixed time keeps the drawn texts the same in every run.
    print::FrameTexts texts;
    texts.now = QStringLiteral("12/05/2026 10:00:00");
    return texts;
}

std::vector<QRect> rectsOf(const RecordingCanvas& canvas)
{
    // Built from two corner points, so right() and bottom() of each rectangle are exactly the
    // recorded ones, while width() would be one more than their difference.
    std::vector<QRect> rects;
    for (const DrawnItem& item : canvas.itemsOf(DrawnItem::Rect))
        rects.emplace_back(QPoint(item.x, item.y), QPoint(item.right, item.bottom));
    return rects;
}

} // namespace

// The recording canvas's text is size·2 high, so T10 = 20, T5 = 10 and the logo height 90.
TEST(PageFrame, LandscapeHeaderPlacesBoxesTextsAndBorder)
{
    RecordingCanvas canvas(2000, 1400);
    PageFrame frame(canvas, fixedTexts());
    const double W = 2000, H = 1400;
    const int y = frame.landscapeHeader(
        QStringLiteral("Power. From a To b"), QStringLiteral("/logs/site/feeder.wzd"));
    // The header returns where the page's content may start: 90 for the logo height plus 0.03 ·
    // 1400 = 42, that is 132.
    EXPECT_EQ(y, pixel(90 + 0.03 * H));

    const DrawnItem* name = canvas.findText(QStringLiteral("feeder.wzd"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(QPoint(name->x, name->y), QPoint(pixel(0.74 * W), pixel(0.054 * H + 10)));
    EXPECT_EQ(name->fontSize, 8);
    const DrawnItem* label = canvas.findText(QStringLiteral("Filename"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontSize, 5);
    const DrawnItem* page = canvas.findText(QStringLiteral("Page 1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(QPoint(page->x, page->y), QPoint(pixel(0.91 * W), pixel(0.023 * H + 10)));
    const DrawnItem* title = canvas.findText(QStringLiteral("Power. From a To b"));
    ASSERT_NE(title, nullptr);
    // The title is centred by its measured width: 18 characters at size 8 take 144 pixels, so it
    // starts at 1000 - 72 = 928.
    EXPECT_EQ(title->x, pixel(0.5 * W - 0.5 * 18 * 8));
    EXPECT_EQ(title->y, pixel(0.06 * H));

    // The lower edge of the date box is 28 + 20 + 13 = 61. The file box starts on that same line
    // and ends at 28 + 66 = 94, so both are 33 high. The drawing order is date, file, border.
    const double r1 = 0.02 * H + 20 + 13;
    const std::vector<QRect> expected {
        { QPoint(pixel(0.725 * W), pixel(0.02 * H)), QPoint(pixel(0.895 * W), pixel(r1)) },
        { QPoint(pixel(0.725 * W), pixel(r1)), QPoint(pixel(0.98 * W), pixel(0.02 * H + 2 * 33)) },
        { QPoint(pixel(0.02 * W), pixel(0.02 * H)), QPoint(pixel(0.98 * W), pixel(0.98 * H)) },
    };
    EXPECT_EQ(rectsOf(canvas), expected);
    for (const DrawnItem& rect : canvas.itemsOf(DrawnItem::Rect)) {
        // Integer division, so the pen is 4 pixels wide. The transparent brush in the next check
        // keeps a box from covering what is already drawn inside it.
        EXPECT_EQ(rect.penWidth, 2441 / 500);
        EXPECT_EQ(rect.brush.alpha(), 0);
    }
    // The header must leave the canvas at size 8 and not bold, because the font is state that
    // later drawing inherits.
    EXPECT_EQ(canvas.fontSize(), 8);
    EXPECT_FALSE(canvas.bold());
}

TEST(PageFrame, PortraitFileBoxKeepsSampleWidthForShortNamesAndWidensForLongOnes)
{
    const double W = 1400, H = 2000;
    const int sample = 23 * 10; // "Hola, este es un nombre" at size 10
    // The right edge of the file box: 1372 - 1.425 · 230 = 1044.25. It stays put for every name,
    // and only the left edge moves.
    const double a = 0.98 * W - 1.425 * sample;
    struct Case {
        QString name;
        int nameWidth;
    };
    // The box is as wide as the sample text or the name, whichever is wider. Names of 9 and 18
    // characters need 90 and 180 pixels and get the sample's 230, while 27 characters get 270 and
    // push the left edge from 814.25 to 774.25.
    for (const Case& c : { Case { QStringLiteral("short.wzd"), sample },
             Case { QStringLiteral("nineteen_chars.wzd"), sample }, // 18 characters
             Case { QStringLiteral("a_rather_long_file_name.wzd"), 27 * 10 } }) {
        RecordingCanvas canvas { int(W), int(H) };
        PageFrame frame(canvas, fixedTexts());
        // The folder is cut off at backslashes as well as at slashes, so paths from Windows print
        // as a bare file name.
        frame.portraitHeader(QString(), QStringLiteral("C:\\logs\\") + c.name);
        const std::vector<QRect> rects = rectsOf(canvas);
        ASSERT_EQ(rects.size(), 4u) << c.name.toStdString();
        const int top = pixel(0.02 * H), bottom = pixel(1.15 * 30 + 0.02 * H);
        EXPECT_EQ(rects[2], QRect(QPoint(pixel(a - c.nameWidth), top), QPoint(pixel(a), bottom)))
            << c.name.toStdString();
        EXPECT_EQ(rects[1],
            QRect(QPoint(pixel(0.98 * W - 0.5 * sample), top), QPoint(pixel(0.98 * W), bottom)));
        const DrawnItem* name = canvas.findText(c.name);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->x, pixel(a - c.nameWidth + 0.01 * W));
        // An empty title draws an empty text: nothing visible.
        EXPECT_NE(canvas.findText(QString()), nullptr);
    }
}

TEST(PageFrame, ChartCellsFillTheBandRowByRow)
{
    const int W = 2000, H = 1400;
    // On this page the band starts at 133 and is 1232 high. Integer division puts the three cells
    // at offsets 0, 410 and 821, and each ends 0.002 · 1232, about 2.5 pixels, before the next
    // begins.
    const int t = pixel(0.095 * H), hc = pixel(0.88 * H);
    for (int k = 0; k < 3; ++k) {
        const QRect cell = PageFrame::chartCellRect(k, 1, 3, W, H);
        // The far edges are checked as left + width and top + height, since QRect::right() and
        // bottom() lie one pixel short of them.
        EXPECT_EQ(cell.left(), pixel(0.03 * W));
        EXPECT_EQ(cell.left() + cell.width(), pixel(W - 0.03 * W));
        EXPECT_EQ(cell.top(), t + k * hc / 3);
        EXPECT_EQ(cell.top() + cell.height(), pixel((k + 1) * hc / 3 - 0.002 * hc + t));
    }
    // Cell 3 in two columns and two rows is the second of the second row: left 1000 + 60 = 1060,
    // top 133 + 616 = 749.
    const QRect lastOfTwoColumns = PageFrame::chartCellRect(3, 2, 2, W, H);
    EXPECT_EQ(lastOfTwoColumns.left(), pixel(W / 2 + 0.03 * W));
    EXPECT_EQ(lastOfTwoColumns.top(), t + hc / 2);
}

TEST(PageFrame, MaskPaintsWhiteBarsOverBottomAndRightEdges)
{
    RecordingCanvas canvas(2000, 1400);
    PageFrame frame(canvas, fixedTexts());
    // Arguments are left, top, right and bottom. Each white bar is centred on its edge and reaches
    // 10 pixels to both sides, so the edge at 500 is covered from 490 to 510.
    frame.maskChartEdges(60, 133, 1940, 500);
    const auto fills = canvas.itemsOf(DrawnItem::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(QRect(QPoint(fills[0].x, fills[0].y), QPoint(fills[0].right, fills[0].bottom)),
        QRect(QPoint(60, 490), QPoint(1940, 510)));
    EXPECT_EQ(QRect(QPoint(fills[1].x, fills[1].y), QPoint(fills[1].right, fills[1].bottom)),
        QRect(QPoint(1930, 133), QPoint(1950, 500)));
    EXPECT_EQ(fills[1].brush, QColor(Qt::white));
}

TEST(ReportLogo, AcceptsKnownExtensionsInAnyCaseUpTo800By480)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* format;
        QSize size;
        print::ReportLogo::Problem problem;
    };
    // 800 by 480 is the largest size accepted, and one pixel more in either direction fails. The
    // PNG is small and readable, so only its extension can be what rejects it.
    const Case cases[] = {
        { "logo.bmp", "BMP", { 800, 480 }, print::ReportLogo::None },
        { "logo.JpEg", "JPEG", { 40, 20 }, print::ReportLogo::None },
        { "logo.Jpg", "JPEG", { 40, 20 }, print::ReportLogo::None },
        { "wide.BMP", "BMP", { 801, 480 }, print::ReportLogo::InvalidSize },
        { "high.bmp", "BMP", { 800, 481 }, print::ReportLogo::InvalidSize },
        { "logo.png", "PNG", { 40, 20 }, print::ReportLogo::InvalidExtension },
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The format is named explicitly, so the file's content does not depend on how Qt reads an
        // extension in mixed case.
        ASSERT_TRUE(image.save(path, c.format)) << c.name;
        EXPECT_EQ(print::ReportLogo::load(path).problem, c.problem) << c.name;
    }
    EXPECT_EQ(print::ReportLogo::load(dir.filePath(QStringLiteral("missing.bmp"))).problem,
        print::ReportLogo::CannotOpen);
    QFile broken(dir.filePath(QStringLiteral("broken.gif")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_FALSE(print::ReportLogo::load(broken.fileName()).usable());
}

TEST(PageFrame, WideLogoIsSqueezedToHalfThePageAtFullHeight)
{
    RecordingCanvas canvas(300, 1400);
    // At the logo height of 90 this picture would be 720 wide in its own proportions. Half of the
    // 300 pixel page is 150, so the width is cut to that and the height kept. Its pixels stay
    // unset, as only the size is looked at.
    const QImage logo(800, 100, QImage::Format_RGB32);
    PageFrame frame(canvas, fixedTexts(), &logo);
    frame.landscapeHeader(QString(), QStringLiteral("a.wzd"));
    const auto rects = rectsOf(canvas);
    // The logo frame comes before the page border.
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(
        rects[2], QRect(QPoint(pixel(0.02 * 300), pixel(0.02 * 1400)), QPoint(6 + 150, 28 + 90)));
    const auto images = canvas.itemsOf(DrawnItem::Image);
    ASSERT_EQ(images.size(), 1u);
    // The picture fills 98 % of its frame, counted from the top left corner: 6 + 147 = 153 across.
    EXPECT_EQ(images[0].right, pixel(6 + 0.98 * 150));
    EXPECT_EQ(images[0].bottom, pixel(28 + 0.98 * 90));
}

TEST(PainterCanvas, PdfPagesCarryHeaderTextAndCountPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.pdf"));
    auto printer = testsupport::makePdfPrinter(path);
    {
        // The canvas lives in an inner block so that it is finished and gone before the PDF tools
        // open the file.
        print::PainterCanvas canvas(*printer);
        ASSERT_TRUE(canvas.isActive());
        canvas.setFontFamily(QStringLiteral("Arial"));
        PageFrame frame(canvas, fixedTexts());
        EXPECT_GT(
            frame.landscapeHeader(QStringLiteral("First page"), QStringLiteral("/x/log.wzd")), 0);
        canvas.newPage();
        // The page number is not passed in: the header takes it from the canvas, which is why
        // "Page 2" is looked for in the text below.
        frame.landscapeHeader(QStringLiteral("Second page"), QStringLiteral("/x/log.wzd"));
        EXPECT_EQ(canvas.pageNumber(), 2);
        // Text placed by its top: its measured height fits between y and the next line.
        EXPECT_GT(canvas.textHeight(QStringLiteral("Ag")), 0);
        ASSERT_TRUE(canvas.finish());
    }
    EXPECT_EQ(testsupport::pdfInfoField(path, QStringLiteral("Pages")), QStringLiteral("2"));
    // A4 landscape in points, the unit of PDF page sizes.
    EXPECT_TRUE(testsupport::pdfInfoField(path, QStringLiteral("Page size"))
                    .startsWith(QStringLiteral("842 x 595")))
        << testsupport::pdfInfoField(path, QStringLiteral("Page size")).toStdString();
    const QString text =
        testsupport::runPdfTool(QStringLiteral("pdftotext"), { path, QStringLiteral("-") });
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("log.wzd")));
    EXPECT_TRUE(text.contains(QStringLiteral("Second page")));
}
