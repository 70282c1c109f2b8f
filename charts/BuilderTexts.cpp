/*
 * Puts the program's English texts into the reader's language and names log channels with them.
 * The fallback table's two lookups and readerText all pass through fromTable; the unit helpers
 * carry their strings to the texts module and back. Naming a channel takes two steps: the log's
 * settings give a list and a line, then the naming character settles which form of that list is
 * read.
 */
#include "charts/BuilderTexts.h"

#include "model/Configuration.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"
#include "texts/Units.h"

namespace charts {

namespace {

// Through the program's catalogue: the builders read these texts whenever no main window
// lends its table, and the reader's language applies there too.
QString fromTable(const char* english)
{
    // A null or empty key gives an empty text without asking the catalogue.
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

QString withUnit(const QString& number, const QString& unit)
{
    return QString::fromStdString(texts::WithUnit(number.toStdString(), unit.toStdString()));
}

QString withUnits(
    const QString& whole, const QString& wholeUnit, const QString& part, const QString& partUnit)
{
    return QString::fromStdString(texts::WithUnits(
        whole.toStdString(), wholeUnit.toStdString(), part.toStdString(), partUnit.toStdString()));
}

const BuilderTexts& englishBuilderTexts()
{
    // Built at the first call and kept until exit, so callers may hold the reference.
    static const EnglishTexts english;
    return english;
}

QString channelName(
    const BuilderTexts& texts, const Configuration& log, int channel, ChannelQuantity quantity)
{
    return channelName(texts, ChannelNameOf(log, channel, quantity), log.NomFa);
}

QString channelName(const BuilderTexts& texts, ChannelNameLine name, char naming)
{
    return texts.line(texts::phaseListName(name.list, naming), name.line);
}

} // namespace charts
