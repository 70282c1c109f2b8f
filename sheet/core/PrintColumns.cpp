/*
 * Derives the horizontal positions of a printed page from a single column width. More checked
 * groups give a narrower column and a smaller font, and each position is built on the one to its
 * left. The head functions cut the voltage and the current name out of one grid head.
 */
#include "sheet/core/PrintColumns.h"

#include <algorithm>

namespace sheet {

int PrintFlags::checkedGroups() const
{
    return int(std::count(groups.begin(), groups.end(), true));
}

int PrintFlags::checkedPhaseGroups() const
{
    // The first four groups only; the fifth is the total's.
    return int(std::count(groups.begin(), groups.begin() + 4, true));
}

int PrintColumns::firstValue(bool durationChecked, bool kindHasDuration) const
{
    if (!durationChecked)
        return int(caption + 1.5 * width);
    // With width 200, caption 550 and duration 850, both branches give 1150, so values line up
    // whether or not the kind has a duration.
    return kindHasDuration ? int(duration + 1.5 * width) : caption + 3 * width;
}

PrintColumns ChoosePrintColumns(int pageWidth, const PrintFlags& flags)
{
    PrintColumns p;
    const int n = flags.checkedGroups();
    if (n <= 3) {
        p.width = pageWidth / 15;
        p.fontSize = 8;
    } else if (n == 4) {
        p.width = pageWidth / 18;
        p.fontSize = 7;
    } else {
        p.width = pageWidth / (flags.duration ? 21 : 20);
        p.fontSize = 6;
    }
    p.time = p.width / 2;
    // A page width of 3000 with three groups gives width 200, time 100, caption 550 and duration
    // 850.
    p.caption = int(p.time + 2.25 * p.width);
    p.duration = int(p.caption + 1.5 * p.width);
    p.heads = flags.duration ? int(p.duration + 1.5 * p.width) : p.duration;
    return p;
}

namespace {

std::string throughParenthesis(std::string_view text, bool emptyWithout)
{
    const auto close = text.find(')');
    if (close == std::string_view::npos)
        return emptyWithout ? std::string() : std::string(text);
    return std::string(text.substr(0, close + 1));
}

} // namespace

std::string VoltageHeadName(std::string_view gridHead)
{
    return throughParenthesis(gridHead, true);
}

std::string CurrentHeadName(std::string_view gridHead)
{
    // The character after "/" is the blank of "V) / L1"; without "/" the name starts at 1.
    const auto slash = gridHead.find('/');
    const std::size_t start = slash == std::string_view::npos ? 1 : slash + 2;
    if (start >= gridHead.size())
        return {};
    return throughParenthesis(gridHead.substr(start), false);
}

} // namespace sheet
