#pragma once
// A log window as printouts and the report loop see it: its captions, time range, charts and
// grids, and, for a report, one hidden chart and one record cache per interval. Restores the
// window's report state when it goes.
#include "charts/BuilderContext.h"
#include "logview/SummaryTables.h"
#include "print/ReportSource.h"

#include <memory>
#include <vector>

class CacheManager;
class TVen;

class PrintedLogWindow final : public print::ReportSource {
public:
    explicit PrintedLogWindow(TVen& window);
    ~PrintedLogWindow() override;
    PrintedLogWindow(const PrintedLogWindow&) = delete;
    PrintedLogWindow& operator=(const PrintedLogWindow&) = delete;

    QString caption() const override;
    QString pageCaption(int page) const override;
    double rangeStart() const override;
    double rangeEnd() const override;
    char instrumentType() const override;
    const qz::vector& records() const override;
    platform::Chart* chart(int page, int index) const override;
    bool chartShown(int page, int index) const override;
    QString cell(print::PrintedGrid grid, int row, int column) const override;
    std::optional<int> gridRows(print::PrintedGrid grid) const override;
    QString text(print::PrintedText name) const override;

    platform::Chart& hiddenChart() override;
    void setReportWindow(double start, double end) override;
    void beginInterval(double start, double end) override;
    void endInterval() override;
    void drawIntervalChart(
        print::ReportSection section, int index, double start, double end) override;
    void setHarmonicsDisplays(
        print::HarmonicsDisplay harmonics, print::HarmonicsDisplay power) override;
    std::optional<Aggregation> energyAggregation() const override;

    struct Displays {
        print::HarmonicsDisplay harmonics = print::HarmonicsDisplay::AsPage;
        print::HarmonicsDisplay power = print::HarmonicsDisplay::AsPage;
    };
    int wholeLogCharts(print::ReportSection section) override;
    platform::Chart* prepareWholeLogChart(print::ReportSection section, int k) override;
    void finishWholeLogChart(print::ReportSection section, int k) override;

private:
    // One cell of a whole-log section drawn on the hidden chart: a record or profile index
    // and the page chart it is drawn as.
    struct WholeLogCell {
        int item;
        int chart;
    };
    platform::Chart* drawWholeLogCell(print::ReportSection section, const WholeLogCell& cell);
    charts::BuilderContext contextOfPage(int page);
    QString summaryCell(summary::GridIndex grid, int row, int column) const;

    TVen& window_;
    std::vector<WholeLogCell> cells_;
    std::unique_ptr<platform::Chart> hidden_;
    std::unique_ptr<CacheManager> cache_;
    Displays displays_;
};
