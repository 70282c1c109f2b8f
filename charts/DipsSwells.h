#pragma once
// The Dips and Swells page: every dip, swell and interruption of a span as a point of
// duration against depth over the ITIC and CBEMA curves, and their counts by class in two
// grids. Drawn on the page's own chart and grids, not on a chart panel.
#include "charts/BuilderContext.h"

class QTableWidget;
namespace platform {
class Chart;
}

namespace charts {

struct DipsSwellsForm {
    platform::Chart& chart; // GrDipsSwells
    QTableWidget& dips; // RejillaDips
    QTableWidget& swells; // RejillaSwells
};

// What stays while the log window lives: the four curves, the axes and the grid headings.
// Run once, after the records have been counted.
void PrepararDipsSwells(const DipsSwellsForm& form, const BuilderContext& context);

// Replaces the three event series and writes the counts, for the records of [start, end]
// (days) of the record list.
void GraficarDipsSwells(const DipsSwellsForm& form, const BuilderContext& context, double start,
    double end, bool legend);

} // namespace charts
