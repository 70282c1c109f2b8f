#pragma once
// The max/min marks: a point with "Max value" at the greatest value of each maximum series
// and "Min value" at the smallest of each minimum series, on the charts of the pages whose
// rows give a rule. Each mark is a one-point series titled "Superior" or "Inferior".
#include "logview/PageTable.h"
#include "platform/chart/ChartTypes.h"

#include <QString>

#include <optional>
#include <span>

namespace platform {
class Chart;
class ChartSeries;
} // namespace platform

namespace charts {

// Which series of a page give marks: its row's rule.
using MarkRule = ::MarkRule;

// The words of the marks' texts, in the user's language.
struct MarkTexts {
    QString max = QStringLiteral("Max");
    QString min = QStringLiteral("Min");
};

// The pages whose rows give a rule, in tab order.
std::span<const int> markedPages();
// None for a page without marks or outside the table.
std::optional<MarkRule> markRuleOfPage(int page);

struct MarkRequest {
    bool superior = false;
    bool inferior = false;
};
MarkRequest marksForRole(MarkRule rule, platform::SeriesRole role);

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
