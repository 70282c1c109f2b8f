#pragma once
// Single log-window pages on paper: the chart pages, the Dips and Swells, Frequency /
// Unbalance and Rapid Voltage Changes layouts, the Summary and the Statistics page. Each
// draws on the canvas of a started document; only the summary starts further pages.
#include "print/PageFrame.h"
#include "print/PrintTexts.h"
#include "print/PrintedLog.h"

#include <QColor>

namespace print {

class PagePrinter {
public:
    PagePrinter(
        PrintCanvas& canvas, const PrintedLog& log, PrintTexts texts, const QImage* logo = nullptr);

    // The page's tab caption and the window's time range, never the zoomed window.
    QString pageTitle(int page) const;

    void PrintChartPanel(int page);
    void PrintFreqUnbalPage();
    void PrintDipsSwellsPage();
    void PrintVRTPage();
    void PrintStatisticsPage();
    // Two pages, three for an analyser log on a landscape page; a long memo, or a page too
    // short for the rows, adds pages.
    void PrintSummaryPage();

    // The printout of a page by its index; false for the Spreadsheet and Screens pages,
    // which print themselves.
    bool printPage(int page);
    static bool isPortrait(int page);

    PageFrame& frame() { return frame_; }
    // The colour charts get back after printing on white.
    void setMenuColor(const QColor& color) { menuColor_ = color; }

private:
    // The first `considered` charts of a page's panel, in cells of one column.
    void printPanel(int page, int considered);
    void printChartOnWhite(platform::Chart& chart, const QRect& rect);
    // Where text under a chart may reach: inside the border by a margin.
    int textRight() const;
    int textBottom() const;
    int frameMargin() const;
    // The bottom of a chart starting at `top` above a table starting at `tableTop`.
    int chartBottom(int top, int tableTop) const;
    struct SummaryRows {
        PrintedGrid grid;
        int first;
        int last;
    };
    // Rows one summary step apart from y, each page that fills up followed by a new one;
    // returns the y of the last row's last line.
    int drawSummaryRows(PrintedGrid grid, int firstRow, int lastRow, int y, int valueX);
    // One label and its value, each wrapped to its column; returns the y of its last line.
    int summaryRow(int y, const QString& label, const QString& value, int valueX);
    int summaryValueX(double designed, const QStringList& labels);
    // y itself when `lines` summary steps fit above the page border, else the first line of
    // a new page.
    int summaryRoom(int y, int lines);

    PrintCanvas& canvas_;
    const PrintedLog& log_;
    PrintTexts texts_;
    PageFrame frame_;
    QColor menuColor_;
    int summaryStep_ = 1;
};

} // namespace print
