/*
 * Puts labelled one-point series on the greatest and smallest values of a chart's series.
 * markChart clears the earlier marks, walks the active series and asks marksForRole which extremes
 * the page's rule wants for each; addMark then finds the point and draws it. The label's side
 * depends on the axis range, so the axes must have their final limits before the marks are made.
 * The list of marked pages is worked out at compile time from the page table.
 */
#include "charts/MaxMinMarks.h"

#include "model/MedidaRecords.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "platform/core/FormatFloat.h"

#include <array>
#include <cmath>

namespace charts {

namespace {

// Counted separately because the array below needs its size as a constant.
constexpr int kMarkedPageCount = [] {
    int marked = 0;
    for (const PageInfo& page : Pages)
        marked += page.maxMinMarks != MarkRule::None;
    return marked;
}();

// Uses the same test as the count, so the array is filled exactly, in ascending page order.
constexpr std::array<int, kMarkedPageCount> kMarkedPages = [] {
    std::array<int, kMarkedPageCount> pages {};
    std::size_t next = 0;
    for (int p = 0; p < LogPage::Count; ++p)
        if (Pages[std::size_t(p)].maxMinMarks != MarkRule::None)
            pages[next++] = p;
    return pages;
}();

// Pixels between a point and its box above it, or below it clear of the 7-pixel circle: a box
// further off leaves a low chart.
constexpr int kAbove = 3;
constexpr int kBelow = -5;
// The share of the axis range near its ends where a box turns to the other side.
constexpr double kFlipShare = 0.1;

// The source is still read after addSeries, here and in markChart, so adding a series must leave
// references to the earlier ones valid.
void addMark(platform::Chart& chart, const platform::ChartSeries& source, bool superior,
    const MarkTexts& texts, bool harmonicsColours, char decimalSeparator)
{
    const int at = extremePoint(source, superior);
    // A series without a finite value gets no mark.
    if (at < 0)
        return;
    // The value is shown as the 32-bit figure the instruments record.
    const double value = static_cast<float>(source.y(std::size_t(at)));
    const double time = source.x(std::size_t(at));
    QColor color = source.color();
    if (harmonicsColours)
        color = superior ? QColor(255, 0, 0) : QColor(0, 128, 0);
    const platform::ChartAxisId axisId = source.verticalAxis();

    platform::ChartSeries& mark = chart.addSeries(platform::SeriesKind::Points);
    mark.setShowInLegend(false);
    mark.setPointer(platform::PointerStyle::Circle, true);
    mark.setPointerSize(3);
    // removeMaxMinMarks finds the marks again by these exact titles.
    mark.setTitle(superior ? platform::kTitleSuperior : platform::kTitleInferior);
    mark.setColor(color);
    mark.setVerticalAxis(axisId);
    mark.setHorizontalAxis(source.horizontalAxis());
    mark.setMarksVisible(true);
    mark.setMarkStyle(platform::MarkStyle::Label);
    mark.setMarksText(color, true, false);
    mark.setMarksBackground(Qt::white);
    // The value is what the mark is for: where no place beside the point is free it still shows.
    mark.setMarksAlwaysShown(true);
    mark.addPoint(time, value, markText(superior ? texts.max : texts.min, value, decimalSeparator));

    const platform::ChartAxis& axis = chart.axis(axisId);
    const double top = axis.maximum();
    const double bottom = axis.minimum();
    const double edge = kFlipShare * (top - bottom);
    int arrow = superior ? kAbove : kBelow;
    // On an axis from 0 to 250 the edge is 25: a maximum of 230 reaches 225 and its box goes below
    // the point, while one of 200 keeps it above. A minimum of 20 is within 25 of the bottom, so
    // its box goes above.
    if (superior && value >= top - edge)
        arrow = kBelow;
    else if (!superior && value <= bottom + edge)
        arrow = kAbove;
    mark.setMarksArrowLength(arrow);
}

} // namespace

std::span<const int> markedPages()
{
    return kMarkedPages;
}

std::optional<MarkRule> markRuleOfPage(int page)
{
    // Tested before the page is used as an index.
    if (page < 0 || page >= LogPage::Count)
        return std::nullopt;
    const MarkRule rule = Pages[std::size_t(page)].maxMinMarks;
    // Callers see an empty result instead of None, so any rule they receive is a marking one.
    return rule == MarkRule::None ? std::nullopt : std::optional(rule);
}

MarkRequest marksForRole(MarkRule rule, platform::SeriesRole role)
{
    using platform::SeriesValues;
    const SeriesValues v = role.values;
    const MarkRequest both { true, true };
    // At most one of the two is set; averages, samples and other values get neither.
    const MarkRequest extreme { v == SeriesValues::Maximum, v == SeriesValues::Minimum };
    switch (rule) {
    case MarkRule::None:
        return {};
    case MarkRule::MaxElseMin:
        return extreme;
    case MarkRule::BothOnSamples:
        return v == SeriesValues::Samples ? both : MarkRequest {};
    // Both the kind and the role must fit: a series of these kinds whose role is Other gets no
    // marks.
    case MarkRule::BothOnEnergy:
        // The Wh Forward and Wh Reverse counters give none.
        for (const int kind : { int(EActiva::KindTag), int(EReactiva::KindTag),
                 int(EAparente::KindTag) })
            if (role.kind == kind && v != SeriesValues::Other)
                return both;
        return {};
    case MarkRule::BothOnValues:
        return v != SeriesValues::Other ? both : MarkRequest {};
    // Sample series get both marks; maximum and minimum series on the same page get only their
    // own.
    case MarkRule::Flicker:
        return v == SeriesValues::Samples ? both : extreme;
    }
    return {};
}

QString markText(const QString& word, double value, char decimalSeparator)
{
    // The decimals are optional: 230.4567 gives "Max 230.457" and 230 gives "Max 230".
    return word + QLatin1Char(' ') +
        QString::fromStdString(platform::formatFloat(value, "0.###", decimalSeparator));
}

int extremePoint(const platform::ChartSeries& series, bool greatest)
{
    int best = -1;
    double bestValue = 0;
    for (std::size_t j = 0; j < series.count(); ++j) {
        const double y = series.y(j);
        // Skips the NaN values that stand for breaks in a stair, among others.
        if (!std::isfinite(y))
            continue;
        // The first finite value is taken whatever it is. The strict comparison then keeps the
        // earliest of equals: for 5, NaN, 9, 9 the greatest is at index 2.
        if (best < 0 || (greatest ? y > bestValue : y < bestValue)) {
            best = static_cast<int>(j);
            bestValue = y;
        }
    }
    return best;
}

void removeMaxMinMarks(platform::Chart& chart)
{
    chart.removeSeriesTitled(platform::kTitleSuperior);
    chart.removeSeriesTitled(platform::kTitleInferior);
}

void markChart(platform::Chart& chart, MarkRule rule, const MarkTexts& texts, bool harmonicsColours,
    char decimalSeparator)
{
    // Must come before the count below, or old marks would be counted as sources.
    removeMaxMinMarks(chart);
    // Marks appended below come after the sources and are not walked.
    const int sources = chart.seriesCount();
    for (int s = 0; s < sources; ++s) {
        const platform::ChartSeries& series = chart.series(s);
        // Hidden series give no marks, nor do the chart's reserved helper series.
        if (!series.isActive() || platform::isReservedSeriesTitle(series.title()))
            continue;
        const MarkRequest request = marksForRole(rule, series.role());
        if (request.superior)
            addMark(chart, series, true, texts, harmonicsColours, decimalSeparator);
        if (request.inferior)
            addMark(chart, series, false, texts, harmonicsColours, decimalSeparator);
    }
    // Redraws once, after all the marks are in place.
    chart.replot();
}

} // namespace charts
