#pragma once
// The texts a chart builder reads at every build: captions by name ("CadenaMax") and lines of
// the phase-name lists ("FasesEU"). The main window supplies its translated table; without it
// the builders fall back on the program's English table.
#include "model/ChannelNames.h"
#include "texts/PhaseLists.h"

#include <QString>

#include <string_view>

namespace charts {

class BuilderTexts {
public:
    virtual ~BuilderTexts() = default;
    virtual QString text(std::string_view name) const = 0;
    virtual QString line(std::string_view list, int index) const = 0;
};

// The program's English texts; an unknown name gives an empty text.
const BuilderTexts& englishBuilderTexts();

// A text of a builder's own table (a page control's caption that titles a series, an event
// series' name) in the reader's language; mark it N_ or TextKey where it is written.
QString readerText(const char* english);

// A number with its unit, and a quantity in a whole and a part unit, as the reader's language
// writes them (texts/Units.h).
QString withUnit(const QString& number, const QString& unit);
QString withUnits(
    const QString& whole, const QString& wholeUnit, const QString& part, const QString& partUnit);

using texts::PhaseList;


// A channel's name by the one rule that names the log's channels (model/ChannelNames.h), as
// its channel box reads it.
QString channelName(const BuilderTexts& texts, const Configuration& log, int channel,
    ChannelQuantity quantity = ChannelQuantity::Measured);
QString channelName(const BuilderTexts& texts, ChannelNameLine name, char naming);

} // namespace charts
