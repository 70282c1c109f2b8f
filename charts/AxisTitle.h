#pragma once
// The vertical axis titles of the pages with a list of units: the chart's phase name, then
// " (", the texts of the page's quantities, each after a comma where the page's rule asks for
// one, and ")"; no blank stands right after the bracket. The rule differs by page, so each
// page passes its own.
#include <QString>

#include <functional>
#include <span>

namespace charts {

// One quantity's text and its position in the page's table order.
struct AxisTitlePart {
    int position;
    QString text;
};

// Whether the text at `position` is preceded by a comma.
using CommaRule = std::function<bool(int position)>;

QString axisTitle(
    const QString& phase, std::span<const AxisTitlePart> parts, const CommaRule& commaBefore);

// The common rule: a comma when a box before `position` in `checked` is checked, whether or
// not its quantity added a text.
CommaRule commaAfterCheckedBox(std::span<const bool> checked);

} // namespace charts
