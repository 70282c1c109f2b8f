/*
 * Checks how the statistics page fills its selection boxes and turns the chosen texts back into
 * slots and orders. parameterList() offers parameters by record counts, prepareSelectors() plans
 * the phases, series and orders for one of them, and phaseSlot() and orderFromText() read the
 * chosen names. The helpers build a permissive SelectorContext and fake record counts, which
 * single tests narrow. The last test runs the whole path, from a parameter to its phase texts, to
 * slots, to the value read from a record.
 */
#include "stats/core/StatsSelectors.h"
#include "StatsTestRecords.h"
#include "model/RecordKinds.h"
#include "stats/core/StatsValueRule.h"

#include <gtest/gtest.h>

#include <map>

using namespace stats;

namespace {

const StatsTexts& english()
{
    return englishStatsTexts();
}

std::vector<std::string> texts(const std::vector<ParameterEntry>& list)
{
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.text);
    return out;
}

// An absent phase list and an empty one both come out as an empty vector; a test that must tell
// them apart has to look at plan.phases itself.
std::vector<std::string> phaseTexts(const SelectorPlan& plan)
{
    std::vector<std::string> out;
    if (plan.phases)
        for (const auto& p : *plan.phases)
            out.push_back(p.text);
    return out;
}

SelectorContext context(Instrument type = Instrument::Logger6280, int wiring = 0)
{
    SelectorContext c;
    // The context keeps only a pointer, so the texts must outlive it; a local StatsTexts would
    // dangle.
    c.texts = &english();
    // Positions matter: 0 to 3 are the phase-to-neutral voltages and the neutral one, 4 to 7 the
    // currents, 8 to 10 the phase-to-phase voltages.
    c.channelCaptions = { "L1N(V)", "L2N(V)", "L3N(V)", "LNG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)",
        "L12(V)", "L23(V)", "L31(V)" };
    c.pageFlag = [](FlagPage, int) { return true; };
    c.firstRecordMask = 0xFF;
    c.instrumentType = type;
    c.wiring = wiring;
    return c;
}

using Counts = std::map<std::pair<std::uint8_t, CountSide>, int>;

// The map is captured by copy, so the returned function stays valid after the caller's Counts is
// gone. A kind and side without an entry counts as 0 records.
RecordCount counting(const Counts& counts)
{
    return [counts](std::uint8_t kind, CountSide side) {
        const auto it = counts.find({ kind, side });
        return it == counts.end() ? 0 : it->second;
    };
}

} // namespace

// Medida has records on the current side only, so just its current entry is offered. The two THD
// entries share one text and can be told apart by kind alone, which is why their kinds are checked
// too.
TEST(StatsParameters, ListOffersKindsWithRecordsInTableOrder)
{
    const Counts counts { { { Medida::KindTag, CountSide::Current }, 4 },
        { { Frecuencia::KindTag, CountSide::All }, 2 }, { { THD::KindTag, CountSide::Voltage }, 1 },
        { { THD_GF::KindTag, CountSide::All }, 1 },
        { { RMSVoltPhPh::KindTag, CountSide::All }, 1 } };
    const auto list = parameterList(counting(counts), false, english());
    EXPECT_EQ(texts(list),
        (std::vector<std::string> {
            "200ms Period Current", "Vrms ph-ph", "Frequency", "THD", "THD" }));
    EXPECT_EQ(list[3].kind, THD::KindTag);
    EXPECT_EQ(list[4].kind, THD_GF::KindTag);
}

// With the wiring flag set, Medida keeps its kind but is shown under the text otherwise used for
// RMSVoltPhPh. Its phases must follow: L12, L23 and L31 instead of the phase-to-neutral names.
TEST(StatsParameters, LoggerWithPhaseToPhaseWiringOffersItsPeriodVoltagesAsPhaseToPhase)
{
    const Counts counts { { { Medida::KindTag, CountSide::Voltage }, 4 } };
    const auto list = parameterList(counting(counts), true, english());
    ASSERT_EQ(texts(list), (std::vector<std::string> { "Vrms ph-ph" }));
    EXPECT_EQ(list[0].kind, Medida::KindTag);
    const auto plan =
        prepareSelectors(Medida::KindTag, "Vrms ph-ph", context(Instrument::Logger6280, 1));
    EXPECT_EQ(phaseTexts(plan), (std::vector<std::string> { "L12", "L23", "L31" }));
}

// The output voltages are named as the Voltage and Current page names their charts.
TEST(StatsSelectorsPlan, OutputValuesFixTheirSeriesAndPhases)
{
    const auto vout = prepareSelectors(Vout::KindTag, "V Out", context());
    EXPECT_EQ(phaseTexts(vout), (std::vector<std::string> { "L1N", "L2N", "L3N" }));
    EXPECT_EQ(vout.seriesItem, 2);
    EXPECT_EQ(vout.seriesEnabled, false);
    const auto aout = prepareSelectors(Aout::KindTag, "A Out", context());
    EXPECT_EQ(phaseTexts(aout), (std::vector<std::string> { "L1", "L2", "L3" }));
}

TEST(StatsSelectorsPlan, PhasesNeedTheirPageFlagAndRecordMask)
{
    SelectorContext c = context();
    // Slot 1 is refused by the flag and is also missing from the mask below: 0x0D is binary 1101,
    // bits 0, 2 and 3.
    c.pageFlag = [](FlagPage page, int slot) { return page == FlagPage::Power && slot != 1; };
    c.firstRecordMask = 0x0D; // phases 1 and 3 and the total
    const auto plan = prepareSelectors(PActiva::KindTag, "Active Power", c);
    EXPECT_EQ(phaseTexts(plan), (std::vector<std::string> { "L1N", "L3N", "Total" }));
    c.pageFlag = [](FlagPage, int) { return false; };
    // With no page flag the phase list must exist but be empty; an absent list would make this
    // dereference invalid.
    EXPECT_TRUE(prepareSelectors(PActiva::KindTag, "Active Power", c).phases->empty());
}

TEST(StatsSelectorsPlan, HarmonicsListTheirOrders)
{
    struct Case {
        std::uint8_t kind;
        Instrument type;
        int appMode;
        int first;
        int last;
    };
    // Only the first and last order are compared. The same kind differs by instrument: VHarm runs
    // from 0 to 40, 1 to 25 or 0 to 50.
    for (const Case& c : { Case { VHarm::KindTag, Instrument::ClampMeter582, 0, 0, 40 },
             Case { VHarm::KindTag, Instrument::Logger6280, 0, 1, 25 },
             Case { AHarm::KindTag, Instrument::AnalyserLogStore, 1, 2, 25 },
             Case { WHarm::KindTag, Instrument::AnalyserQ56, 3, 0, 50 },
             Case { WHarm::KindTag, Instrument::Logger6280, 0, 0, 50 },
             Case { VHarm::KindTag, Instrument::Recorder6250, 0, 0, 50 } }) {
        const auto orders = harmonicOrders(c.kind, c.type, c.appMode);
        ASSERT_FALSE(orders.empty());
        EXPECT_EQ(orders.front(), c.first) << int(c.kind) << InstrumentCode(c.type);
        EXPECT_EQ(orders.back(), c.last) << int(c.kind) << InstrumentCode(c.type);
    }
    SelectorContext ctx = context(Instrument::Logger6280, 0);
    ctx.firstRecordMask = 0x05;
    const auto plan = prepareSelectors(AHarm::KindTag, "Amps Harmonics", ctx);
    EXPECT_EQ(phaseTexts(plan), (std::vector<std::string> { "L1", "L3" }));
    EXPECT_EQ(plan.orders.size(), 25u);
    EXPECT_EQ(plan.seriesEnabled, false);
}

// The result is optional: EActiva gets item 2 or 3 depending on the last argument, while for
// RMSVoltPhN and DVV nothing is returned, so a caller must test it before reading item or enabled.
TEST(StatsSelectorsPlan, SeriesAfterAPhase)
{
    EXPECT_EQ(seriesAfterPhase(Pst::KindTag, Instrument::Logger6280, 0)->item, 0);
    EXPECT_EQ(seriesAfterPhase(EActiva::KindTag, Instrument::AnalyserLogStore, 15)->item, 2);
    EXPECT_EQ(seriesAfterPhase(EActiva::KindTag, Instrument::AnalyserLogStore, 17)->item, 3);
    EXPECT_EQ(seriesAfterPhase(Vout::KindTag, Instrument::Logger6280, 0)->enabled, false);
    EXPECT_FALSE(seriesAfterPhase(RMSVoltPhN::KindTag, Instrument::Logger6280, 0));
    EXPECT_FALSE(seriesAfterPhase(DVV::KindTag, Instrument::Logger6280, 0));
}

TEST(StatsSelectorsPhase, PhaseNamesMapToSlots)
{
    struct Case {
        const char* phase;
        const char* parameter;
        std::uint8_t kind;
        int slot;
    };
    // For THD the form of the name decides between voltage and current: L1N gives 0 but L1 gives
    // 4, and NG gives 3 but N gives 7. Elsewhere the parameter and kind settle it, so N under Vrms
    // ph-n gives 3. An empty text falls to 3 for Frequency and to 7 for A in.
    for (const Case& c : {
             Case { "CA", "Vrms ph-ph", RMSVoltPhPh::KindTag, 2 },
             Case { "C", "Vrms ph-n", RMSVoltPhN::KindTag, 2 },
             Case { "N", "Vrms ph-n", RMSVoltPhN::KindTag, 3 },
             Case { "NG", "Vrms ph-n", RMSVoltPhN::KindTag, 3 },
             Case { "LNG", "Vrms ph-n", RMSVoltPhN::KindTag, 3 },
             Case { "Total", "Active Power", PActiva::KindTag, 3 },
             Case { "- Select phase -", "Frequency", Frecuencia::KindTag, 3 },
             Case { "", "Frequency", Frecuencia::KindTag, 3 },
             Case { "L2", "Crest Factor Current", MedidaCrestFactor::KindTag, 5 },
             Case { "L2(A)", "200ms Period Current", Medida::KindTag, 5 },
             Case { "N (A)", "Arms", RMSCurrent::KindTag, 7 },
             Case { "", "A in", Ain::KindTag, 7 },
             Case { "L1N", "THD", THD::KindTag, 0 },
             Case { "L1", "THD", THD::KindTag, 4 },
             Case { "N", "THD", THD::KindTag, 7 },
             Case { "LNG", "THD", THD::KindTag, 3 },
             Case { "NG", "THD", THD::KindTag, 3 },
             Case { "L23", "THD", THD_GF::KindTag, 1 },
             Case { "BC", "THD", THD::KindTag, 1 },
         })
        EXPECT_EQ(phaseSlot(c.phase, c.parameter, c.kind, english()), c.slot)
            << c.phase << " / " << c.parameter;
}

// H0 is a valid order, so failure has to be an empty optional and not the number 0. Trailing
// characters, as in H5x, refuse the whole text.
TEST(StatsSelectorsPhase, OrdersComeFromTheirText)
{
    EXPECT_EQ(orderFromText("H5"), 5);
    EXPECT_EQ(orderFromText("H0"), 0);
    EXPECT_FALSE(orderFromText("- Select order -"));
    EXPECT_FALSE(orderFromText("H"));
    EXPECT_FALSE(orderFromText("H5x"));
    EXPECT_FALSE(orderFromText(""));
}

TEST(StatsSelectorsPhase, EntryTextIsTheCaptionBeforeItsMark)
{
    // The flag picks the mark, (V) for false and (A) for true; a caption with the other mark gives
    // nothing. A blank before the mark is kept, so the first result ends in one.
    EXPECT_EQ(phaseEntryText("L1N (V)", false), "L1N ");
    EXPECT_EQ(phaseEntryText("L1(A)", true), "L1");
    EXPECT_FALSE(phaseEntryText("L1(A)", false));
}

// An item of the phase box reads the channel it names, through the slot the page takes from
// its name: every parameter of every kind whose values stand by channel, in both namings, on a
// wye log and on delta logs whose phase-to-neutral RMS voltages are named either way.
TEST(StatsSelectorsPhase, EveryPhaseItemReadsItsOwnChannel)
{
    struct Log {
        const char* name;
        ChannelCaptions captions;
        bool delta;
        bool rmsPhaseToNeutralNames;
    };
    const ChannelCaptions european { "L1N(V)", "L2N(V)", "L3N(V)", "NG(V)", "L1(A)", "L2(A)",
        "L3(A)", "N(A)", "L12(V)", "L23(V)", "L31(V)" };
    const ChannelCaptions other { "AN(V)", "BN(V)", "CN(V)", "NG(V)", "A(A)", "B(A)", "C(A)",
        "N(A)", "AB(V)", "BC(V)", "CA(V)" };
    const Log logs[] = { { "wye L1/L2/L3", european, false, true },
        { "wye A/B/C", other, false, true }, { "delta L1/L2/L3", european, true, false },
        { "delta A/B/C beside line voltages", other, true, true } };
    int itemsRead = 0;
    for (const Log& log : logs) {
        SelectorContext c = context(Instrument::AnalyserQ56, log.delta ? 1 : 0);
        c.channelCaptions = log.captions;
        c.phaseToPhaseWiring = log.delta;
        c.rmsPhaseToNeutralNames = log.rmsPhaseToNeutralNames;
        for (const ParameterItem& item : parameterItems()) {
            // The in/out values keep their channels elsewhere than at their slots.
            const ValueRule rule = valueRuleOf(item.kind);
            if (rule == ValueRule::OutSideCurrent || rule == ValueRule::InputSide)
                continue;
            const std::string parameter = parameterText(item.label, english());
            const RecordPtr record = statstest::recordOfOwnValues(item.kind);
            const SelectorPlan plan = prepareSelectors(item.kind, parameter, c);
            if (!record || !plan.phases)
                continue;
            for (const PhaseEntry& entry : *plan.phases) {
                const std::string at = std::string(log.name) + ", " + parameter + " (" +
                    std::to_string(item.kind) + "), " + entry.text;
                const int channel = statstest::channelOfName(entry.text);
                ASSERT_GE(channel, 0) << at << ": no channel's name";
                // The slot is worked out from the entry's text rather than copied from entry.slot,
                // so a name that maps to another channel is noticed. Series 2 and order 5 stay
                // fixed, as only the channel is under test.
                ValueQuery q { item.kind, phaseSlot(entry.text, parameter, item.kind, english()),
                    2, 5, Instrument::AnalyserQ56, 0 };
                EXPECT_EQ(q.slot, entry.slot) << at << ": its name means another slot";
                const std::optional<double> value = statisticValue(*record, q);
                ASSERT_TRUE(value) << at << ": reads nothing (slot " << q.slot << ")";
                EXPECT_EQ(*value, statstest::ownValue(channel)) << at;
                ++itemsRead;
            }
        }
    }
    // The loops skip kinds without a record or phase list; this bound fails the test if skipping
    // leaves too few items checked.
    EXPECT_GT(itemsRead, 100);
}
