/*
 * Prints the spreadsheet through a print frame. An adapter turns the sheet layer's UTF-8 texts and
 * drawing calls into QString calls on the frame's canvas. The print function uses one adapter for
 * two passes: the first plans the pages, the second prints them from that plan. Between the two,
 * the caller may decline the page count.
 */
#include "logwindow/SpreadsheetPrintout.h"

#include "print/PageFrame.h"
#include "sheet/core/PrintColumns.h"
#include "sheet/core/SheetPrintout.h"

#include <algorithm>
#include <array>

namespace {

class FrameCanvas final : public sheet::SheetCanvas {
public:
    explicit FrameCanvas(print::PageFrame& frame) : frame_(frame), canvas_(frame.canvas()) { }

    int pageWidth() const override { return canvas_.pageWidth(); }
    int pageHeight() const override { return canvas_.pageHeight(); }
    void newPage() override { canvas_.newPage(); }
    void setFontSize(double points) override { canvas_.setFontSize(points); }
    int textHeight(std::string_view text) const override
    {
        return canvas_.textHeight(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    int textWidth(std::string_view text) const override
    {
        // Every cell of the printout is measured before it is printed: plain ASCII texts, nearly
        // all of them, add up the advances of their characters, kept for the font at hand.
        if (!std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; }))
            return canvas_.textWidth(QString::fromUtf8(text.data(), qsizetype(text.size())));
        // The table is keyed by size and boldness alone, so the font family must not change during
        // the adapter's life. A change of either key measures all 128 characters again.
        if (advancesPoints_ != canvas_.fontSize() || advancesBold_ != canvas_.bold()) {
            advancesPoints_ = canvas_.fontSize();
            advancesBold_ = canvas_.bold();
            for (std::size_t c = 0; c < advances_.size(); ++c)
                advances_[c] = canvas_.textWidth(QString(QChar(char16_t(c))));
        }
        int width = 0;
        // The check above leaves only codes 0 to 127, so the index stays within the 128 entries
        // even where char is signed.
        for (const char c : text)
            width += advances_[std::size_t(c)];
        return width;
    }
    void textOut(int x, int y, std::string_view text) override
    {
        if (!text.empty())
            canvas_.drawText(x, y, QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    void textOutWithin(int x, int y, int width, std::string_view text) override
    {
        const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
        const double points = canvas_.fontSize();
        double smaller = points;
        // The limit is tested before each step, so the size never falls below the smallest: from
        // 9.5 points it goes to 8.5, then 7.5. A text still too wide at the last size is drawn
        // past the width.
        while (smaller - 1 >= sheet::kSmallestPrintPoints && canvas_.textWidth(shown) > width)
            canvas_.setFontSize(--smaller);
        if (!shown.isEmpty())
            canvas_.drawText(x, y, shown);
        // Later calls count on the size the sheet layer set, so the shrinking must not outlast
        // this text.
        if (smaller != points)
            canvas_.setFontSize(points);
    }
    void setPenWidth(int width) override { canvas_.setPenWidth(width); }
    void line(int x1, int y1, int x2, int y2) override { canvas_.drawLine(x1, y1, x2, y2); }
    void landscapeHeader(std::string_view title, std::string_view caption) override
    {
        frame_.landscapeHeader(QString::fromUtf8(title.data(), qsizetype(title.size())),
            QString::fromUtf8(caption.data(), qsizetype(caption.size())));
        // The heads and lines are never bold, whatever the frame left.
        canvas_.setBold(false);
    }

private:
    print::PageFrame& frame_;
    print::PrintCanvas& canvas_;
    // Mutable because the const textWidth fills them on demand.
    mutable std::array<int, 128> advances_ {};
    mutable double advancesPoints_ = 0;
    mutable bool advancesBold_ = false;
};

} // namespace

int PrintSpreadsheetPage(const sheet::SheetPrintLog& log, print::PageFrame& frame,
    const std::function<bool(int pages)>& confirmPages, const sheet::SheetPrintPump& pump)
{
    FrameCanvas canvas(frame);
    const sheet::SheetPrintPlan plan = sheet::PlanSpreadsheet(log, canvas, pump);
    // A plan without pages skips the question and goes on to the print call; a stopped plan or a
    // refusal returns 0 with nothing printed.
    if (plan.stopped || (confirmPages && plan.pages > 0 && !confirmPages(plan.pages)))
        return 0;
    return sheet::PrintSpreadsheet(log, canvas, plan, pump);
}
