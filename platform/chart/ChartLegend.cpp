/*
 * Font and colours go straight to the drawn legend, while visibility, symbols, width and scrolling
 * are only stored in the state. Either way the setter then schedules a replot of the chart.
 */
#include "platform/chart/ChartPrivate.h"

namespace platform {

ChartLegend::ChartLegend(std::unique_ptr<ChartLegendState> state) : d_(std::move(state)) { }

// Defaulted here because the header only declares ChartLegendState, and unique_ptr needs the
// complete type to delete it.
ChartLegend::~ChartLegend() = default;

bool ChartLegend::isVisible() const
{
    return d_->visible;
}

void ChartLegend::setVisible(bool visible)
{
    d_->visible = visible;
    d_->chart->d_->scheduleReplot();
}

void ChartLegend::setFontSize(int points)
{
    // Starting from the current font keeps its family and weight.
    QFont font = d_->legend->font();
    font.setPointSize(points);
    d_->legend->setFont(font);
    d_->chart->d_->scheduleReplot();
}

void ChartLegend::setTextColor(const QColor& color)
{
    d_->legend->setTextColor(color);
    d_->chart->d_->scheduleReplot();
}

void ChartLegend::setFrameColor(const QColor& color)
{
    d_->legend->setBorderPen(QPen(color));
    d_->chart->d_->scheduleReplot();
}

void ChartLegend::setSymbolsVisible(bool visible)
{
    d_->symbols = visible;
    d_->chart->d_->scheduleReplot();
}

bool ChartLegend::symbolsVisible() const
{
    return d_->symbols;
}

void ChartLegend::setWidth(int pixels)
{
    d_->width = pixels;
    d_->chart->d_->scheduleReplot();
}

void ChartLegend::setScrollable(bool scrollable)
{
    d_->scrollable = scrollable;
    d_->chart->d_->scheduleReplot();
}

int ChartLegend::entryCount() const
{
    // None of the setters above adds or removes an item itself.
    return d_->legend->itemCount();
}

} // namespace platform
