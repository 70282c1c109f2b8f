#pragma once
// The columns of a text export: one per ticked parameter (one per order for the harmonic
// parameters), in the fixed order of the header row. A column names its channels once; the
// header and every row walk that same list, so each value stands under its own header cell.
#include "export/core/ExportOptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace exportcore {

enum class CellRole : std::uint8_t { Min, Avg, Max, Value, Status };

struct Column {
    Param param = ParamCount;
    int order = -1; // harmonic order, -1 for other parameters
    std::vector<int> channels; // -1: the parameter has no channels
    std::vector<CellRole> cells; // per channel, in order
    std::string header; // the framed header cells, UTF-8

    std::size_t cellCount() const { return channels.size() * cells.size(); }
};

struct ColumnPlan {
    std::vector<Column> columns;
    // Per parameter, its columns' positions (harmonic orders ascending).
    std::array<std::vector<int>, ParamCount> byParam;
    int firstOrder = 2;
    int endOrder = 51; // exclusive
};

// Frames a cell: grouping, text, grouping, separator.
void AppendCell(std::string& out, std::string_view text, const ExportOptions& options);

ColumnPlan PlanColumns(
    const ExportOptions& options, const ExportLogView& log, const ExportTexts& texts);

// The events header: Type, Date, Time, Duration, one cell per flagged event channel, in the
// order of the event rows.
std::string EventsHeader(
    const ExportOptions& options, const ExportLogView& log, const ExportTexts& texts);

} // namespace exportcore
