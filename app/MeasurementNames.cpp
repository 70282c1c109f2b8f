/*
 * Joins a display name for each named record kind into a map that lookups then read; a map built
 * before a translation keeps the earlier texts.
 */
#include "app/MeasurementNames.h"

#include "app/MainTexts.h"
#include "model/KindFacts.h"

MeasurementNameMap BuildMeasurementNames(const MainTexts& texts)
{
    MeasurementNameMap names;
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const KindFacts& kind = FactsOf(static_cast<std::uint8_t>(tag));
        if (!kind.named())
            continue;
        // Up to three parts are joined with no separator added.
        QString name = texts.Text(kind.nameKey);
        if (kind.nameFixed)
            name += QString::fromUtf8(kind.nameFixed);
        if (kind.nameSecondKey)
            name += texts.Text(kind.nameSecondKey);
        names.emplace(static_cast<std::uint8_t>(tag), name);
    }
    return names;
}

QString MeasurementName(const MeasurementNameMap& names, int kindTag)
{
    // Tested before the cast to eight bits: 256 would otherwise wrap to 0 and fetch the name of
    // kind 0.
    if (kindTag < 0 || kindTag > 255)
        return QString();
    const auto found = names.find(std::uint8_t(kindTag));
    return found == names.end() ? QString() : found->second;
}
