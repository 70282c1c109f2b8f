/*
 * Builds sheet settings and measurement records for tests, so a test can state an instrument and a
 * few numbers and get input ready for the row and print code. logOf ties a SheetLog to one shared
 * table of English captions and to fixed date and time patterns. medidaRecord and singleRecord
 * each make a record by tag and fill it through a cast to its concrete layout, so the caller must
 * pass a tag that fits the helper. Both stamp time as a day number whose .5 fraction is noon.
 */
#pragma once
// Records and log settings for the spreadsheet's core tests.
#include "model/Medida.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/UnbalanceVn.h"
#include "sheet/core/SheetLog.h"

#include <map>
#include <string>
#include <vector>

namespace sheettest {

class EnglishTexts : public sheet::SheetTexts {
public:
    std::string caption(std::string_view name) const override
    {
        // Built on the first call and kept for later ones. The keys are views of string literals,
        // which live as long as the program, so they cannot dangle.
        static const std::map<std::string_view, std::string> captions {
            { "CadenaVrmsPhN", "Vrms ph-n" },
            { "CadenaARms", "Arms" },
            { "CadenaVoltagePhi", "Voltage Phi" },
            { "CadenaCurrentPhi", "Current Phi" },
            { "CadenaWFund", "W Fund" },
            { "CadenaWFundClassic", "W Fund Classic" },
            { "CadenaUnbalancePower", "Unbalance Power" },
            { "CadenaPFClassic", "PF Classic" },
            { "CadenaPowerFactor", "Power Factor" },
            { "CadenaCosPhi", "Cos Phi" },
            { "CadenaDip", "Dip" },
            { "CadenaSwell", "Swell" },
            { "CadenaInterruption", "Interruption" },
            { "CadenaMsec", "msec" },
            { "CadenaTHDV", "THD V" },
            { "CadenaTHDA", "THD A" },
            { "CadenaVoltage", "Voltage" },
            { "CadenaCurrent", "Current" },
            { "CadenaActLoadUnbal", "Active Load Unbalance" },
            { "CadenaCurrCostAct", "Accumulated Costs Active" },
            { "CadenaPerHour", "/h" },
            { "CadenaUnbalance", "Unbalance" },
            { "CadenaVz", "Vz" },
            { "CadenaActivePower", "Active Power" },
            { "CadenaWhForward", "Wh Forward" },
            { "CadenaCrestFactorVoltage", "Crest Factor Voltage" },
            { "CadenaTransient", "Transient" },
            { "CadenaTransientNum", "Transient No. " },
            { "CadenaVOut", "V Out" },
            { "CadenaAOut", "A Out" },
            { "CadenaMainsSignaling", "Mains Signaling" },
            { "CadenaMin", "Min" },
            { "CadenaAvg", "Avg" },
            { "CadenaMax", "Max" },
            { "CadenaTotal", "Total" },
            { "CadenaApparentEnergy", "Apparent Energy" },
            { "CadenaCrestFactor", "Crest Factor" },
            { "CadenaPInst", "PInst" },
            { "CadenaPst1min", "Pst1min" },
            { "CadenaNoMeasurements", "No Measurements" },
            { "CadenaSignaling", "M Signaling " },
            { "Cadena2V3s", "2V3s" },
        };
        // The match is exact and case-sensitive. A name missing from the table gives an empty
        // string instead of an error, so a new caption shows up in tests as blank text until it is
        // added above.
        const auto it = captions.find(name);
        return it == captions.end() ? std::string() : it->second;
    }
};

inline const EnglishTexts& englishTexts()
{
    // Must be static: logOf stores this object's address in the logs it returns, and they outlive
    // the call.
    static const EnglishTexts texts;
    return texts;
}

inline sheet::SheetLog logOf(Instrument instrument)
{
    sheet::SheetLog log;
    log.instrument = instrument;
    log.texts = &englishTexts();
    log.formats.dateTime.shortDate = "dd/mm/yyyy";
    log.formats.dateTime.longTime = "hh:nn:ss";
    return log;
}

struct SlotValues {
    float min, avg, max;
};

// A Medida-layout record of the tag with the mask and one value triple per slot.
inline RecordPtr medidaRecord(std::uint8_t tag, unsigned char mask,
    const std::vector<SlotValues>& slots, double time = 46000.5)
{
    RecordPtr r = MakeRecord(tag);
    // The cast is unchecked, so the tag must name a kind whose record derives from Medida.
    auto& m = static_cast<Medida&>(*r);
    m.time = time;
    m.channelMask = mask;
    m.channelCount = static_cast<std::int32_t>(slots.size());
    // Sizes the arrays before the loop writes by index. The mask is stored as given and not
    // compared with the number of slots.
    m.sizeArrays(m.channelCount);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        m.minValues[i] = slots[i].min;
        m.avgValues[i] = slots[i].avg;
        m.maxValues[i] = slots[i].max;
        m.statusFlags[i] = 0;
    }
    return r;
}

inline RecordPtr singleRecord(std::uint8_t tag, float min, float avg, float max)
{
    RecordPtr r = MakeRecord(tag);
    // Unchecked as well: the tag must make an UnbalanceVn record, which holds one value triple and
    // takes no channel mask here.
    auto& u = static_cast<UnbalanceVn&>(*r);
    u.time = 46000.5;
    u.minValue = min;
    u.avgValue = avg;
    u.maxValue = max;
    return r;
}

} // namespace sheettest
