#pragma once
// The canvas of a print document over QPainter: begins the document on construction and
// ends it with finish() or abort(); the destructor drops one still open. A document printed to
// a file is written beside it and takes its place only when finish() completes it, so that a
// document dropped, failed or killed part way leaves an earlier file whole.
#include "print/PrintCanvas.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <memory>

class QPrinter;
namespace logfile {
class ScratchReplacement;
}

namespace print {

class PainterCanvas final : public PrintCanvas {
public:
    // The printer's page rectangle (full page when its margins are 0) is the canvas.
    explicit PainterCanvas(QPrinter& printer);
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;

    // False when the printer would not start (no such printer, unwritable file).
    bool isActive() const { return painter_.isActive(); }
    // False when the document could not be completed or could not replace the file.
    bool finish();
    // Why finish() left the file as it was: the message the program shows for a failed write,
    // and the file; empty when the document did not reach a file or the printer itself failed.
    const QString& writeFailure() const { return writeFailure_; }
    // Drops the document: a spooled job is cancelled, a file keeps what it held before.
    void abort();

    int pageWidth() const override { return width_; }
    int pageHeight() const override { return height_; }
    int dotsPerInch() const override;
    int pageNumber() const override { return page_; }
    void newPage() override;

    void setFontFamily(const QString& family) override;
    void setFontSize(double points) override;
    double fontSize() const override { return font_.pointSizeF(); }
    void setBold(bool bold) override;
    bool bold() const override { return font_.bold(); }
    int textWidth(const QString& text) const override;
    int textHeight(const QString& text) const override;
    void drawText(int x, int y, const QString& text) override;

    void setPenWidth(int pixels) override;
    int penWidth() const override { return penWidth_; }
    void setBrush(const QColor& color) override;
    QColor brush() const override { return brush_; }
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawRect(int left, int top, int right, int bottom) override;
    void fillRect(int left, int top, int right, int bottom) override;
    void drawImage(const QRect& target, const QImage& image) override;
    void drawChart(platform::Chart& chart, const QRect& target, const QSize& logical) override;

private:
    void applyFont();
    // The printer names its own file again; the scratch file replaces it when `complete` and
    // written whole, else goes. False when the file was not replaced.
    bool placeFile(bool complete);

    QPrinter& printer_;
    QString outputFile_; // the file the printer was set to print to, if any
    QString writeFailure_;
    std::unique_ptr<logfile::ScratchReplacement> scratch_;
    QPainter painter_;
    QFont font_;
    QColor brush_ = Qt::transparent;
    int penWidth_ = 1;
    int width_ = 0;
    int height_ = 0;
    int page_ = 1;
};

} // namespace print
