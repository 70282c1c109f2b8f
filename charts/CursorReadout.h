#pragma once
// The cursor read-out of one chart: the cursor's time and one line per value series, as the
// box beside the cursor shows it. Composed from plain values so it is tested without
// windows; lines are joined by carriage returns, which become line breaks only when drawn.
#include "platform/chart/ChartTypes.h"
#include "platform/core/RegionalFormats.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace charts {

// One series of the chart as the read-out sees it: its title names it, what it shows places
// its line and chooses its unit prefix.
struct ReadoutSeries {
    QString title;
    // The value of the last point at or before the cursor; none when the cursor stands
    // before the series' first point.
    std::optional<double> value;
    // A point stands exactly at the cursor.
    bool exact = false;
    // X label of the point read (spectrum pages).
    QString label;
    std::size_t count = 0;
    platform::SeriesRole role {};
};

// The read-out's own words, and the spectrum labels it shows without the order text, in the
// user's language.
struct ReadoutTexts {
    QString time = QStringLiteral("Time");
    QString sec = QStringLiteral("sec");
    QString msec = QStringLiteral("msec");
    QString usec = QStringLiteral("usec");
    QString order = QStringLiteral("Order ");
    QString thd = QStringLiteral("THD");
    QString dc = QStringLiteral("DC");
    QString kFactorW = QStringLiteral("K-Factor W");
    QString thdW = QStringLiteral("THD");
    QString kFactorA = QStringLiteral("K-Factor A");
};

struct ReadoutContext {
    int page = 2;
    int chart = 0;
    // The cursor's X: a date-time on time charts, milliseconds or seconds on sample charts,
    // a bar position on spectra.
    double x = 0;
    platform::RegionalFormats formats;
    ReadoutTexts texts;
    bool maximumShown = true;
    bool averageShown = true;
    bool minimumShown = true;
    // The Channels boxes 1-8 and the channel names with units.
    std::array<bool, 8> channelShown { true, true, true, true, true, true, true, true };
    QStringList channelNames;
    char instrumentType = 'F';
    // The Harmonics or Power Harmonics page shows its spectrum.
    bool spectrum = false;
    // Decimal exponents of the chart's panel by block and chart.
    const std::int32_t (*exponents)[8] = nullptr;
};

// Pages with a read-out; the others leave cursors and boxes alone.
bool hasReadout(int page);
// Pages whose panel shows one chart only.
bool singleChartReadout(int page);

// The box's text; lines joined by '\r', none before the first or after the last.
QString composeReadout(const ReadoutContext& context, std::span<const ReadoutSeries> series);

// X of the box: in the half of the axis away from the cursor, a quarter span from its end.
double readoutBoxX(double cursorX, double axisMinimum, double axisMaximum);

// "k" for 3, "M" for 6, nothing otherwise.
QString unitPrefix(int exponent);

} // namespace charts
