/*
 * Draws the header, title, logo and border of a page and works out where charts go below them.
 * Either header starts with begin(), which measures the page and the text, then draws its boxes
 * and ends in finish(), which fits the title beside them and adds logo and border. The headers
 * leave headerBottom_ behind for callers that place content, so it describes the most recently
 * drawn header. Font, pen and brush are state of the shared canvas, which makes the order of
 * measuring and drawing matter.
 */
#include "print/PageFrame.h"

#include "print/WrappedText.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {
// Any sample serves for heights; its width sizes the portrait boxes.
const QString kSampleText = QStringLiteral("Hola, este es un nombre");
// From this many characters on, the portrait file box is sized by the name itself instead of the
// sample.
constexpr int kLongNameLength = 20;
} // namespace

// An empty image is stored as null, so later code needs to test the pointer alone. The image is
// not copied and must outlive the frame.
PageFrame::PageFrame(PrintCanvas& canvas, FrameTexts texts, const QImage* logo)
    : canvas_(canvas), texts_(std::move(texts)), logo_(logo && !logo->isNull() ? logo : nullptr)
{
}

QString PageFrame::fileNamePart(const QString& path)
{
    // lastIndexOf gives -1 for a missing separator, so a bare name yields mid(0), the whole
    // string. With both kinds present the later one wins.
    const int slash =
        int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    return path.mid(slash + 1);
}

// Leaves the font at size 10 and not bold, which portraitHeader relies on for its widths. t5 and
// logoHeight are still zero here, and the header fills them in before it calls finish().
PageFrame::Metrics PageFrame::begin()
{
    Metrics m {};
    m.W = canvas_.pageWidth();
    m.H = canvas_.pageHeight();
    // Multiplied as doubles, because the squares of large page sizes could overflow an int.
    m.D = pixel(std::sqrt(double(m.W) * m.W + double(m.H) * m.H));
    canvas_.setFontSize(10);
    canvas_.setPenWidth(m.D / 1000);
    canvas_.setBold(false);
    m.t10 = canvas_.textHeight(kSampleText);
    return m;
}

int PageFrame::landscapeHeader(const QString& title, const QString& path)
{
    Metrics m = begin();
    canvas_.setFontSize(5);
    m.t5 = canvas_.textHeight(kSampleText);
    m.logoHeight = 3 * (m.t5 + m.t10);
    const double W = m.W, H = m.H, t5 = m.t5, t10 = m.t10;

    const int x = pixel(0.74 * W);
    // Lower edge of the date box and upper edge of the file box.
    const double r1 = 0.02 * H + t10 + 1.3 * t5;
    // On a low page the fraction of its height lies above the file box, over the date line:
    // the label then starts just inside the box.
    const double fileLabelY = std::max(0.054 * H, r1 + 0.15 * t5);
    canvas_.setFontSize(5);
    canvas_.drawText(x, pixel(fileLabelY), texts_.fileLabel);
    canvas_.setFontSize(8);
    canvas_.drawText(x, pixel(fileLabelY + t5), fileNamePart(path));
    canvas_.setFontSize(5);
    canvas_.drawText(x, pixel(0.023 * H), texts_.reportDateTime);
    canvas_.setFontSize(8);
    canvas_.drawText(x, pixel(0.023 * H + t5), texts_.now);
    canvas_.drawText(pixel(0.91 * W), pixel(0.023 * H + t5),
        texts_.page + QString::number(canvas_.pageNumber()));

    // A transparent brush keeps the boxes from covering the text already drawn inside them.
    canvas_.setBrush(Qt::transparent);
    canvas_.setPenWidth(m.D / 500);
    canvas_.drawRect(pixel(0.725 * W), pixel(0.02 * H), pixel(0.895 * W), pixel(r1));
    canvas_.drawLine(
        pixel(0.895 * W), pixel(0.02 * H), pixel(0.895 * W), pixel(0.02 * H + t10 + 1.75 * t5));
    const double boxesBottom = 0.02 * H + 2 * (t10 + 1.3 * t5);
    canvas_.drawRect(pixel(0.725 * W), pixel(r1), pixel(0.98 * W), pixel(boxesBottom));
    headerBottom_ = pixel(boxesBottom + 0.5 * t5);
    return finish(m, title, pixel(0.725 * W));
}

int PageFrame::portraitHeader(const QString& title, const QString& path)
{
    Metrics m = begin();
    const QString name = fileNamePart(path);
    // Both widths are taken at size 10, before the font changes to 5. The name is drawn at size 8,
    // so the box has room to spare.
    const int wp = canvas_.textWidth(kSampleText);
    const int wn = name.size() >= kLongNameLength ? canvas_.textWidth(name) : wp;
    canvas_.setFontSize(5);
    m.t5 = canvas_.textHeight(kSampleText);
    m.logoHeight = 3 * (m.t5 + m.t10);
    const double W = m.W, H = m.H, t5 = m.t5, t10 = m.t10;
    // Left edge of the date box. The page number box takes the last 0.5 wp before the border,
    // which leaves 0.925 wp for the date; the file box lies to the left of a and is wn wide.
    const double a = 0.98 * W - 1.425 * wp;

    canvas_.setFontSize(5);
    canvas_.drawText(pixel(a - wn + 0.01 * W), pixel(0.023 * H), texts_.fileLabel);
    canvas_.setFontSize(8);
    canvas_.drawText(pixel(a - wn + 0.01 * W), pixel(0.023 * H + t5), name);
    canvas_.setFontSize(5);
    canvas_.drawText(pixel(a + t5), pixel(0.023 * H), texts_.reportDateTime);
    canvas_.setFontSize(8);
    canvas_.drawText(pixel(a + t5), pixel(0.023 * H + t5), texts_.now);
    canvas_.drawText(pixel(0.98 * W - 0.5 * wp + t5), pixel(0.023 * H + t5),
        texts_.page + QString::number(canvas_.pageNumber()));

    canvas_.setBrush(Qt::transparent);
    canvas_.setPenWidth(m.D / 500);
    const int top = pixel(0.02 * H);
    const int bottom = pixel(1.15 * (t5 + t10) + 0.02 * H);
    const int pageLeft = pixel(0.98 * W - 0.5 * wp);
    canvas_.drawRect(pixel(a), top, pageLeft, bottom);
    canvas_.drawRect(pageLeft, top, pixel(0.98 * W), bottom);
    canvas_.drawRect(pixel(a - wn), top, pixel(a), bottom);
    headerBottom_ = pixel(bottom + 0.5 * t5);
    return finish(m, title, pixel(a - wn));
}

// Expects headerBottom_ to hold the lower edge of the boxes already, as it is only ever moved
// further down here.
int PageFrame::finish(const Metrics& m, const QString& title, int boxesLeft)
{
    const double W = m.W, H = m.H;
    canvas_.setFontSize(8);
    // The title stays between the border (or the logo) and the header's boxes: centred on the
    // page where it fits there, moved left of the boxes where it would reach them, and broken
    // into lines where even the whole room is too short.
    const int x0 = pixel(0.02 * W);
    const int left = (logo_ ? x0 + logoWidth(m) : x0) + m.t5;
    const int right = boxesLeft - m.t5;
    const int step = canvas_.textHeight(title);
    int y = pixel(0.06 * H);
    for (const QString& line : wrappedLines(canvas_, title, right - left)) {
        const int width = canvas_.textWidth(line);
        canvas_.drawText(
            std::max(left, std::min(pixel(0.5 * W - 0.5 * width), right - width)), y, line);
        y += step;
    }
    // y already stands one line below the last one. An empty title must not push the content down.
    if (!title.isEmpty())
        headerBottom_ = std::max(headerBottom_, pixel(y + 0.5 * m.t5));
    if (logo_)
        drawLogo(x0, pixel(0.02 * H), m);
    canvas_.setPenWidth(m.D / 500);
    canvas_.setBrush(Qt::transparent);
    canvas_.drawRect(pixel(0.02 * W), pixel(0.02 * H), pixel(0.98 * W), pixel(0.98 * H));
    // Counts the logo's height even when there is no logo, and ignores a wrapped title, so callers
    // compare it with headerBottom().
    return pixel(m.logoHeight + 0.03 * H);
}

// Scales the logo to logoHeight and keeps its proportions: 400 by 100 at height 90 becomes 360
// wide. On a page 600 wide that is cut to 300 while the height stays, so the picture is squeezed.
// The 64-bit product avoids overflow.
int PageFrame::logoWidth(const Metrics& m) const
{
    const int g = m.logoHeight;
    const int w = logo_ ? logo_->width() : 0;
    const int h = logo_ ? logo_->height() : 0;
    if (h <= 0 || w <= 0 || g <= 0)
        return 0;
    const int l = int(qint64(g) * w / h);
    return l > m.W / 2 ? pixel(0.5 * m.W) : l;
}

void PageFrame::drawLogo(int x, int y, const Metrics& m)
{
    const int g = m.logoHeight;
    const int l = logoWidth(m);
    if (l <= 0)
        return;
    canvas_.drawRect(x, y, x + l, y + g);
    // The picture is inset within its box, by a fraction of the page at the top left and of the
    // box at the bottom right.
    const QPoint topLeft(pixel(x + 0.005 * m.W), pixel(y + 0.005 * m.H));
    const QPoint bottomRight(pixel(x + 0.98 * l), pixel(y + 0.98 * g));
    canvas_.drawImage(
        QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())),
        *logo_);
}

// Cells are numbered row by row, and columns and rows must be at least 1 because both are
// divisors. A lower start shortens the band by the same amount, so its end stays put: at height
// 1000 the band is 95 to 975, and with lowestTop 195 it is 195 to 975.
QRect PageFrame::chartCellRect(int k, int columns, int rows, int width, int height, int lowestTop)
{
    const int column = k % columns;
    const int row = k / columns;
    const int left = pixel(qint64(column) * width / columns + 0.03 * width);
    const int right = pixel(qint64(column + 1) * width / columns - 0.03 * width);
    const int t = std::max(pixel(0.095 * height), lowestTop);
    const int hc = pixel(0.88 * height) - (t - pixel(0.095 * height));
    const int top = t + int(qint64(row) * hc / rows);
    const int bottom = pixel(qint64(row + 1) * hc / rows - 0.002 * hc + t);
    // QRect counts its bottom right corner as inside, hence the minus one on both coordinates.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void PageFrame::maskChartEdges(int left, int top, int right, int bottom)
{
    // The bars reach 10 pixels to either side of an edge, so they also whiten a strip outside the
    // chart.
    canvas_.setBrush(Qt::white);
    canvas_.fillRect(left, bottom - 10, right, bottom + 10);
    canvas_.fillRect(right - 10, top, right + 10, bottom);
}

void PageFrame::drawChartCell(platform::Chart& chart, const QRect& cell, const QSize& logical)
{
    canvas_.drawChart(chart, cell, logical);
    // Has to follow the drawing, or the chart would cover the bars. Left plus width is used
    // because QRect::right() lies one pixel short of the edge.
    maskChartEdges(cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height());
}

} // namespace print
