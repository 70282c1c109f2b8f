/*
 * Draws one inrush record as stair traces of peak current against time and returns the item the
 * event selector should show. GraficarInrush first checks that the index names an inrush record,
 * then writes the titles and axes. It turns the record's time-base code into a step through
 * inrushTimeBase, and that single step spaces both the points and the bottom labels. The traces
 * the record holds are copied into line series, and the vertical scale is applied once they are in
 * the chart.
 */
#include "charts/Inrush.h"

#include "charts/BuilderFrame.h"
#include "charts/BuilderTexts.h"
#include "charts/GraficosPanel.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "model/InrushCurrent.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"
#include "platform/core/FormatGeneral.h"
#include "platform/core/RegionalFormats.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <array>

namespace charts {

namespace {

constexpr int kInrushPage = LogPage::Inrush;
constexpr int kColorSlot = 217; // Max; Min two slots on
constexpr int kPointsPerLabel = 12; // twenty labels over 240 steps
// A float's own precision: the trigger level reads as the instrument stored it.
constexpr int kFloatDigits = 7;
// The trigger level in amperes.
const char* const kTriggerLevel = N_("Trigger = %1A");

// A number as the axes write it: the desktop's decimal separator, no trailing zeros.
QString regionalNumber(double value, int digits, char decimalSeparator)
{
    return QString::fromStdString(platform::formatGeneral(value, digits, 2, decimalSeparator));
}

} // namespace

// The code is the index into the table below, so the order of the rows is part of the record
// format.
std::optional<InrushTimeBase> inrushTimeBase(
    const BuilderTexts& texts, int code, char decimalSeparator)
{
    struct Row {
        double step;
        bool stepInSeconds; // else whole seconds and milliseconds
        int span;
    };
    // The span is about 240 steps, rounded for the axis text: 240 * 0.0125 is exactly 3 s, while
    // 240 * 0.004 is 0.96 s and is written as 1.
    static constexpr std::array<Row, 6> kRows { {
        { 0.004, true, 1 },
        { 0.0125, true, 3 },
        { 0.042, true, 10 },
        { 0.125, true, 30 },
        { 0.416, true, 100 },
        { 1.25, false, 300 },
    } };
    if (code < 0 || code >= int(kRows.size()))
        return std::nullopt;
    const Row& row = kRows[std::size_t(code)];
    const QString sec = texts.text("CadenaSec");
    // The 1.25 s row is written with the fixed words 1 and 250, so changing its step would not
    // change its text.
    const QString step = row.stepInSeconds
        ? withUnit(regionalNumber(row.step, kFloatDigits, decimalSeparator), sec)
        : withUnits(QStringLiteral("1"), sec, QStringLiteral("250"), texts.text("CadenaMsec"));
    return InrushTimeBase { row.step,
        step + texts.text("Cadena5Blancos") + texts.text("CadenaTimeBase") +
            withUnit(QString::number(row.span), sec) };
}

int GraficarInrush(
    platform::Chart& chart, const BuilderContext& context, int index, bool legendText)
{
    // The order matters: a negative index is refused before the cast to unsigned, and the kind is
    // read only from an index inside the list. The cast to InrushCurrent below relies on this
    // test, and nothing has touched the chart yet.
    if (!context.records || index < 0 || std::uint32_t(index) >= context.records->Count() ||
        context.records->Item(std::uint32_t(index)).kindTag != InrushCurrent::KindTag)
        return -1;
    const auto& r = *static_cast<const InrushCurrent*>(context.records->Get(std::uint32_t(index)));
    startBuild(chart, legendText, context.legendVisible);

    const QString blanks = context.text("Cadena5Blancos");
    const char decimalSeparator = context.regional().decimalSeparator;
    chart.setTitleFontSize(8);
    chart.setTitle(context.text("CadenaTraceNum") + QString::number(r.extra1) + blanks +
        captureDateTime(r.time, context.regional()) + blanks +
        readerText(kTriggerLevel).arg(regionalNumber(double(r.extra4), kFloatDigits, decimalSeparator)));

    platform::ChartAxis& left = chart.leftAxis();
    left.setVisible(true);
    left.setGridVisible(true);
    left.setLabelsVisible(true);
    left.setTitle(context.text("CadenaPeakCurrentA"));
    platform::ChartAxis& right = chart.rightAxis();
    right.setVisible(true);
    right.setGridVisible(false);
    right.setTitle(QStringLiteral(" "));
    right.setLabelsVisible(false);

    // A code without a time base is drawn one unit per point, titled with the code itself.
    const std::optional<InrushTimeBase> base =
        inrushTimeBase(*context.texts, r.extra3, decimalSeparator);
    // With an unknown code such as 9 the points lie at 0, 1, 2 and so on, and the title ends in 9.
    const double step = base ? base->step : 1.0;
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setDateTimeFormat(QString());
    bottom.setTitle(
        blanks + context.text("CadenaTIgual") + (base ? base->text : QString::number(r.extra3)));
    // For code 1 a label comes every 12 * 0.0125 = 0.15 s.
    bottom.setIncrement(kPointsPerLabel * step);
    bottom.setLabelsVisible(true);

    const SeriesFlags flags = context.pageSeries[kInrushPage];
    const auto colors = context.colorTriple(kInrushPage, kColorSlot);
    // Refers to the record's own arrays instead of copying them, so a Trace must not outlive the
    // record.
    struct Trace {
        bool present;
        const bounded_array<float, 240>& values;
        bool active;
        std::int32_t color;
        const char* title;
        platform::SeriesValues shown;
    };
    // The pairing is crossed: byte1 tells whether trace2, the minimum, is present, and byte2 does
    // so for trace1, the maximum. The colours come from positions 2 and 0 of the triple.
    const Trace traces[] = {
        { r.byte1 != 0, r.trace2, flags.min, colors[2], "CadenaMin",
            platform::SeriesValues::Minimum },
        { r.byte2 != 0, r.trace1, flags.max, colors[0], "CadenaMax",
            platform::SeriesValues::Maximum },
    };
    for (const Trace& t : traces) {
        if (!t.present)
            continue;
        // A count above the capacity would read past the stored trace.
        const std::size_t n = std::min(t.values.size(), t.values.capacity());
        std::vector<double> x(n);
        std::vector<double> y(n);
        for (std::size_t k = 0; k < n; ++k) {
            x[k] = double(k) * step;
            y[k] = t.values[k];
        }
        platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
        // A trace switched off by the page's flags is still added with its data, only inactive.
        s.setActive(t.active);
        s.setColor(platform::colorFromBgr(t.color));
        s.setStairs(platform::StairStyle::InvertedStairs);
        s.setTitle(context.text(t.title));
        s.setRole({ t.shown, InrushCurrent::KindTag });
        s.setData(std::move(x), std::move(y));
    }
    if (context.panel)
        applyVerticalScale(chart, *context.panel, 0);
    // Record numbers count from 1 and selector items from 0, so record 3 gives item 2.
    return r.extra1 - 1;
}

} // namespace charts
