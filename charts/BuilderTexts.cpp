#include "charts/BuilderTexts.h"

#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <algorithm>

namespace charts {

namespace {

// Through the program's catalogue: the builders read these texts whenever no main window
// lends its table, and the reader's language applies there too.
QString fromTable(const char* english)
{
    return english && *english ? QString::fromUtf8(texts::Catalogue(english)) : QString();
}

class EnglishTexts final : public BuilderTexts {
public:
    QString text(std::string_view name) const override
    {
        return fromTable(texts::englishText(name));
    }
    QString line(std::string_view list, int index) const override
    {
        return fromTable(texts::englishLine(list, index));
    }
};

} // namespace

QString readerText(const char* english)
{
    return fromTable(english);
}

const BuilderTexts& englishBuilderTexts()
{
    static const EnglishTexts english;
    return english;
}

QString phaseName(const BuilderTexts& texts, PhaseList list, char naming, int index)
{
    return texts.line(texts::phaseListName(list, naming), ((index % 4) + 4) % 4);
}

QString phaseNameByWiring(const BuilderTexts& texts, std::span<const std::int32_t> deltaWirings,
    std::int32_t wiring, char naming, int index)
{
    const bool delta =
        std::find(deltaWirings.begin(), deltaWirings.end(), wiring) != deltaWirings.end();
    return phaseName(texts, delta ? PhaseList::DeltaVoltages : PhaseList::Voltages, naming, index);
}

} // namespace charts
