#pragma once
// What the spreadsheet printout reads of a log window, read-only: its records and time range,
// the Spreadsheet page's boxes and grid heads, the chart panels' flags and exponents, and the
// log's settings, captions and regional formats (SheetLog).
#include "sheet/core/SheetLog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct Base;

namespace sheet {

// The Spreadsheet page's Duration box and its five group boxes (L1, L2, L3, N, Total).
struct PrintFlags {
    bool duration = false;
    std::array<bool, 5> groups {};

    int checkedGroups() const;
    int checkedPhaseGroups() const; // among L1, L2, L3 and N
};

class SheetPrintLog {
public:
    virtual ~SheetPrintLog() = default;
    virtual const SheetLog& settings() const = 0;
    virtual std::size_t recordCount() const = 0;
    virtual const Base& record(std::size_t index) const = 0;
    virtual double rangeStart() const = 0;
    virtual double rangeEnd() const = 0;
    virtual PrintFlags flags() const = 0;
    // Row 0 of the grid's column, as the page shows it.
    virtual std::string gridHead(int column) const = 0;
    // The caption of a log-window control (CheckPF, CheckDPF).
    virtual std::string controlCaption(std::string_view name) const = 0;
    virtual std::string windowCaption() const = 0;
    virtual bool chartShown(ChartPage page, int chart) const = 0;
    // Whether the Voltage and Current page has made its chart.
    virtual bool chartCreated(int chart) const = 0;
    virtual int exponent(ChartPage page, int block, int chart) const = 0;
    // The Dips and Swells page's channel flags.
    virtual bool eventChannel(int channel) const = 0;
    // The log's counts of records of a kind holding a voltage / a current channel.
    virtual std::size_t voltageRecords(std::uint8_t kind) const = 0;
    virtual std::size_t currentRecords(std::uint8_t kind) const = 0;
};

} // namespace sheet
