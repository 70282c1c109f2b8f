#include "charts/AxisTitle.h"

#include <algorithm>

namespace charts {

QString axisTitle(
    const QString& phase, std::span<const AxisTitlePart> parts, const CommaRule& commaBefore)
{
    QString title = phase + QStringLiteral(" (");
    for (const AxisTitlePart& part : parts) {
        if (commaBefore(part.position))
            title += QLatin1Char(',');
        title += part.text;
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
