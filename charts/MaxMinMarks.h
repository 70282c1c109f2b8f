#pragma once
// The max/min marks: a point with "Max value" at the greatest value of each maximum series
// and "Min value" at the smallest of each minimum series, on the charts of thirteen pages.
// Each mark is a one-point series titled "Superior" or "Inferior".
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace platform {
class Chart;
class ChartSeries;
} // namespace platform

namespace charts {

// Which series of a page give marks.
enum class MarkRule {
    MaxElseMin, // "Max" in the title: Superior; otherwise "Min": Inferior
    BothOnChannel, // "Channel" in the title: both
    BothOnEnergy, // "Energy" in the title: both
    BothOnLosses, // any of the losses words: both
    Flicker, // a flicker name exactly: both; else "Max" and "Min" independently
};

// The captions the rules compare with, in the user's language.
struct MarkTexts {
    QString max = QStringLiteral("Max");
    QString min = QStringLiteral("Min");
    QString channel = QStringLiteral("Channel");
    QString energy = QStringLiteral("Energy");
    QStringList flickerNames { "Pst", "Plt", "Pst1min", "PInst" };
    QStringList lossesWords { "Active", "Reactive", "Unbalance", "Harmonic", "Neutral", "Total" };
};

// The pages that get marks, in the order they are marked.
std::span<const int> markedPages();
std::optional<MarkRule> markRuleOfPage(int page);

struct MarkRequest {
    bool superior = false;
    bool inferior = false;
};
MarkRequest marksForTitle(MarkRule rule, const QString& title, const MarkTexts& texts);

// "Max 230.457": the word, a blank and the value with at most three decimals and the
// desktop's decimal separator.
QString markText(const QString& word, double value, char decimalSeparator);

// Index of the earliest point with the greatest (or smallest) finite value; -1 when the
// series has none.
int extremePoint(const platform::ChartSeries& series, bool greatest);

// Takes every series titled exactly "Superior" or "Inferior" off the chart and frees it.
void removeMaxMinMarks(platform::Chart& chart);

// Replaces the chart's marks. On the Harmonics page the marks are red and green whatever the
// series colours.
void markChart(platform::Chart& chart, MarkRule rule, const MarkTexts& texts, bool harmonicsColours,
    char decimalSeparator);

} // namespace charts
