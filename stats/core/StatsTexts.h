#pragma once
// The texts the statistics page reads by name: captions of the main window's labels and
// lines of its phase-name lists. English defaults stand in for any name the program's table
// leaves empty.
#include <string>
#include <string_view>

namespace stats {

class StatsTexts {
public:
    virtual ~StatsTexts() = default;
    // UTF-8; an unknown name gives an empty text.
    virtual std::string caption(std::string_view name) const = 0;
    virtual std::string line(std::string_view list, int index) const = 0;
};

// The English caption of a name of the program's text table; empty for any other name.
std::string englishCaption(std::string_view name);
// Line `index` of a list of that table (FasesEU, CorrientesUS, ...); empty out of range.
std::string englishLine(std::string_view list, int index);

const StatsTexts& englishStatsTexts();

} // namespace stats
