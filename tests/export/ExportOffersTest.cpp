// Which parameter boxes a log offers, from the counts of its records by kind, in the
// dialog's list order.
#include "export/core/ExportParameter.h"
#include "model/Records.h"

#include <gtest/gtest.h>

#include <string>

using namespace exportcore;

namespace {

// Names the table of LogOffers that a count goes into: count, voltage or current. The three are
// separate, so a kind counted under Voltage leaves the other two tables untouched.
enum class By { All, Voltage, Current };

// A kind given alone, as { Pst::KindTag }, goes into the table for all records.
struct Counted {
    std::uint8_t kind;
    By by = By::All;
};

// The fields after offered have defaults, but aggregate order holds: a case that sets wiring must
// also spell out instrument and powerMode, as in 'F', 0, 3.
struct OfferCase {
    const char* name;
    std::vector<Counted> counted;
    std::vector<Param> offered;
    char instrument = 'F';
    int powerMode = 0;
    int wiring = 0;
    bool waveformOnly = false;
};

// Joins the names in the order given, so the comparison covers the order of the boxes as well as
// their set, and a failure prints names instead of enum numbers.
std::string names(const std::vector<Param>& params)
{
    std::string text;
    for (Param p : params)
        text += std::string(ParamName(p)) + " ";
    return text;
}

TEST(ExportOffers, BoxesFollowTheCountsOfTheirKinds)
{
    const OfferCase cases[] = {
        { "nothing counted", {}, {} },
        // The list order is the dialog's, whatever the order of the kinds.
        { "list order",
            { { Pst::KindTag }, { WFund::KindTag }, { Medida::KindTag, By::Current },
                { RMSVoltPhPh::KindTag } },
            { CBVoltagePhPh, CBCurrent, CBWFund, CBPst } },
        { "voltage records offer the voltage box only", { { Medida::KindTag, By::Voltage } },
            { CBVoltage } },
        { "all records of a sided kind offer nothing", { { MedidaPeak::KindTag } }, {} },
        { "THD offers by side", { { THD_GF::KindTag, By::Current } }, { CBTHDA } },
        { "RMS current fills the Current box without offering it", { { RMSCurrent::KindTag } },
            {} },
        { "power-harmonic phases are offered by the power harmonics", { { EspectroFW::KindTag } },
            {} },
        { "classic kinds need the classic mode", { { DPF_Classic::KindTag } }, {} },
        { "classic displacement factor offers cos phi too", { { DPF_Classic::KindTag } },
            { CBDPF, CBCosPhi }, 'F', 1 },
        { "wiring 3 counts as classic", { { WFundClassic::KindTag } }, { CBWFund }, 'F', 0, 3 },
        { "IEEE kinds need the IEEE mode", { { VAFullIEEE::KindTag } }, {}, 'F', 1 },
        { "IEEE kind in the IEEE mode", { { VAFullIEEE::KindTag } }, { CBAppPower }, 'F', 2 },
        { "IEEE variant offered in every mode", { { EffFactor_IEEE::KindTag } }, { CBEffFactor } },
        { "phase angles on log stores only", { { VHarm::KindTag } }, { CBVoltsHarmDonar } },
        { "phase angles of a log store", { { VHarm::KindTag } },
            { CBVoltsHarmDonar, CBVoltsHarmPhaseAngle }, '4' },
        { "waveform logs offer interharmonics only",
            { { VHarm::KindTag }, { InterAHarm::KindTag }, { Pst::KindTag } }, { CBAmpsInterharm },
            'F', 0, 0, true },
    };
    for (const OfferCase& c : cases) {
        LogOffers log;
        log.instrument = c.instrument;
        log.powerMode = c.powerMode;
        log.wiring = c.wiring;
        // The conditional yields the chosen table itself, not a copy, so the assignment lands in
        // log. { Medida::KindTag, By::Current } becomes log.current[Medida::KindTag] = 2.
        for (const Counted& k : c.counted)
            (k.by == By::All              ? log.count
                    : k.by == By::Voltage ? log.voltage
                                          : log.current)[k.kind] = 2;
        // The case's name goes with the failure, since all cases share this one line.
        EXPECT_EQ(names(OfferedParameters(log, c.waveformOnly)), names(c.offered)) << c.name;
    }
}

} // namespace
