#include "stats/core/StatsTexts.h"

#include "texts/TextTable.h"

namespace stats {

namespace {

class EnglishStatsTexts final : public StatsTexts {
public:
    std::string caption(std::string_view name) const override { return englishCaption(name); }
    std::string line(std::string_view list, int index) const override
    {
        return englishLine(list, index);
    }
};

} // namespace

std::string englishCaption(std::string_view name)
{
    const char* english = texts::englishText(name);
    return english ? std::string(english) : std::string();
}

std::string englishLine(std::string_view list, int index)
{
    const char* english = texts::englishLine(list, index);
    return english ? std::string(english) : std::string();
}

const StatsTexts& englishStatsTexts()
{
    static const EnglishStatsTexts texts;
    return texts;
}

} // namespace stats
