#include "charts/AxisTitle.h"

#include <algorithm>

namespace charts {

QString axisTitle(
    const QString& phase, std::span<const AxisTitlePart> parts, const CommaRule& commaBefore)
{
    const QString open = phase + QStringLiteral(" (");
    QString title = open;
    for (const AxisTitlePart& part : parts) {
        if (commaBefore(part.position))
            title += QLatin1Char(',');
        // A unit's prefix carries the blank that follows a comma; right after the bracket it
        // would stand alone ("L1N ( W)").
        if (title.size() == open.size()) {
            qsizetype blanks = 0;
            while (blanks < part.text.size() && part.text[blanks] == QLatin1Char(' '))
                ++blanks;
            title += QStringView(part.text).mid(blanks);
        } else {
            title += part.text;
        }
    }
    return title + QLatin1Char(')');
}

CommaRule commaAfterCheckedBox(std::span<const bool> checked)
{
    return [checked](int position) {
        const auto end = checked.begin() + std::clamp<std::ptrdiff_t>(position, 0, checked.size());
        return std::find(checked.begin(), end, true) != end;
    };
}

} // namespace charts
