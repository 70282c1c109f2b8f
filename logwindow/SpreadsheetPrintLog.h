#pragma once
// What the spreadsheet printout reads of a log window: its records and time range, its
// Spreadsheet page's boxes and heads, its chart panels, event channels and record counts.
#include "sheet/core/SheetPrintLog.h"

#include <memory>

class TVen;

class SpreadsheetPrintLog final : public sheet::SheetPrintLog {
public:
    // The window must have built its Spreadsheet page; it outlives this view. The page's heads
    // and boxes are set here where the page was never shown.
    explicit SpreadsheetPrintLog(TVen& window);
    ~SpreadsheetPrintLog() override;

    const sheet::SheetLog& settings() const override { return settings_; }
    std::size_t recordCount() const override;
    const Base& record(std::size_t index) const override;
    double rangeStart() const override;
    double rangeEnd() const override;
    sheet::PrintFlags flags() const override;
    std::string gridHead(int column) const override;
    std::string controlCaption(std::string_view name) const override;
    std::string windowCaption() const override;
    bool chartShown(sheet::ChartPage page, int chart) const override;
    bool chartCreated(int chart) const override;
    int exponent(sheet::ChartPage page, int block, int chart) const override;
    bool eventChannel(int channel) const override;
    std::size_t voltageRecords(std::uint8_t kind) const override;
    std::size_t currentRecords(std::uint8_t kind) const override;

private:
    class PageTexts;

    const TVen& window_;
    std::unique_ptr<PageTexts> texts_;
    sheet::SheetLog settings_;
};
