/*
 * Prints text, lines, images and charts through one QPainter that stays open on the printer from
 * construction until the document ends. When the printer has an output file, its name is swapped
 * for a scratch file's before painting begins, and every way of ending goes through placeFile(),
 * which puts the name back. Only finish() can ask for the scratch file to replace the target.
 * Font, pen and brush are kept as members beside the painter's own state, so they can be read back
 * and text can be measured without drawing.
 */
#include "print/PainterCanvas.h"

#include "logfile/FileAccess.h"
#include "logfile/SaveFailureText.h"
#include "logfile/ScratchReplacement.h"
#include "platform/chart/Chart.h"
#include "print/core/PdfCompleteness.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPrinter>

namespace print {

PainterCanvas::PainterCanvas(QPrinter& printer)
    : printer_(printer), outputFile_(printer.outputFileName())
{
    if (!outputFile_.isEmpty()) {
        scratch_ = std::make_unique<logfile::ScratchReplacement>(
            QFile::encodeName(outputFile_).toStdString());
        // Returning here leaves the painter inactive and the printer's file name untouched;
        // isActive() and finish() then both give false.
        if (scratch_->error() != 0)
            return;
        printer_.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(scratch_->path())));
    }
    if (!painter_.begin(&printer_))
        return;
    const QRect page = printer_.pageLayout().paintRectPixels(printer_.resolution());
    width_ = page.width();
    height_ = page.height();
    font_.setPointSize(10);
    applyFont();
    setPenWidth(1);
    painter_.setBrush(Qt::NoBrush);
}

PainterCanvas::~PainterCanvas()
{
    if (painter_.isActive())
        painter_.end();
    // Does nothing after finish() or abort(), as scratch_ has been moved out by then.
    placeFile(false);
}

bool PainterCanvas::finish()
{
    // The painter must end first: that writes the tail of the PDF, which placeFile() checks.
    return placeFile(painter_.isActive() && painter_.end());
}

void PainterCanvas::abort()
{
    if (!painter_.isActive())
        return;
    // Aborting comes before end(), which would otherwise complete the job.
    printer_.abort();
    painter_.end();
    placeFile(false);
}

bool PainterCanvas::placeFile(bool complete)
{
    if (!scratch_)
        return complete;
    printer_.setOutputFileName(outputFile_);
    // Taking ownership makes a second call harmless, and the scratch object goes on every return
    // below.
    const std::unique_ptr<logfile::ScratchReplacement> scratch = std::move(scratch_);
    if (!complete)
        return false;
    // The printer ends a document whose writes a full disk refused as if it were whole: the
    // file shows it, and a write of our own then says why, unless the disk has room again.
    int error = 0;
    if (!PdfEndsWhole(scratch->fd())) {
        const int growth = scratch->growthError();
        // -1 stands for an incomplete file with no system error to report; it selects the general
        // message below and, being nonzero, skips the commit.
        error = growth != 0 ? growth : -1;
    }
    if (error == 0)
        error = scratch->commit();
    if (error == 0)
        return true;
    const std::string why = error > 0
        ? logfile::SaveFailureText(SaveProblemOf(scratch->target(), error), SystemErrorText(error))
        : logfile::SaveFailureText(SaveProblem::Other, {});
    writeFailure_ = QString::fromStdString(why) + QLatin1Char('\n') + outputFile_;
    return false;
}

int PainterCanvas::dotsPerInch() const
{
    return printer_.resolution();
}

void PainterCanvas::newPage()
{
    // Counted only when the printer accepts the page, so a failed call leaves pageNumber() as it
    // was.
    if (printer_.newPage())
        ++page_;
}

void PainterCanvas::setFontFamily(const QString& family)
{
    font_.setFamily(family);
    applyFont();
}

void PainterCanvas::setFontSize(double points)
{
    // Qt accepts only point sizes above 0, so others become 1.
    font_.setPointSizeF(points > 0 ? points : 1);
    applyFont();
}

void PainterCanvas::setBold(bool bold)
{
    font_.setBold(bold);
    applyFont();
}

void PainterCanvas::applyFont()
{
    painter_.setFont(font_);
}

int PainterCanvas::textWidth(const QString& text) const
{
    // Measured against the printer, since metrics for the screen would give widths in screen
    // pixels.
    return QFontMetrics(font_, &printer_).horizontalAdvance(text);
}

int PainterCanvas::textHeight(const QString&) const
{
    return QFontMetrics(font_, &printer_).height();
}

void PainterCanvas::drawText(int x, int y, const QString& text)
{
    // QPainter places text on its baseline.
    painter_.drawText(x, y + QFontMetrics(font_, &printer_).ascent(), text);
}

void PainterCanvas::setPenWidth(int pixels)
{
    penWidth_ = pixels;
    QPen pen(Qt::black);
    // Qt draws a width of 0 as a one-pixel line anyway; penWidth() still returns the number passed
    // in.
    pen.setWidth(pixels > 0 ? pixels : 1);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
}

void PainterCanvas::setBrush(const QColor& color)
{
    brush_ = color;
    if (color.alpha() == 0)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(color);
}

void PainterCanvas::drawLine(int x1, int y1, int x2, int y2)
{
    painter_.drawLine(x1, y1, x2, y2);
}

void PainterCanvas::drawRect(int left, int top, int right, int bottom)
{
    painter_.drawRect(QRectF(left, top, right - left, bottom - top));
}

void PainterCanvas::fillRect(int left, int top, int right, int bottom)
{
    if (brush_.alpha() != 0)
        painter_.fillRect(QRect(left, top, right - left, bottom - top), brush_);
}

void PainterCanvas::drawImage(const QRect& target, const QImage& image)
{
    painter_.drawImage(target, image);
}

void PainterCanvas::drawChart(platform::Chart& chart, const QRect& target, const QSize& logical)
{
    if (target.isEmpty() || logical.isEmpty())
        return;
    painter_.save();
    painter_.translate(target.topLeft());
    // A 500 by 250 logical picture in a 2000 by 1000 target is scaled by 4 both ways, its text and
    // lines included. The save and restore keep this scale off later drawing.
    painter_.scale(
        double(target.width()) / logical.width(), double(target.height()) / logical.height());
    chart.render(painter_, QRect(QPoint(0, 0), logical), platform::Chart::PictureUse::Paper);
    painter_.restore();
}

} // namespace print
