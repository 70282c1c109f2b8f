/*
 * Checks the eleven channel box captions as whole arrays, one table row per combination of
 * instrument, wiring, naming letter, page and available voltage records. For each row
 * VoltageBoxesOf first settles which voltage boxes apply, and ChannelBoxCaptions then turns that
 * result, the log's settings and the page into text. The word for the total is passed in by the
 * caller, so the expected arrays contain the same "Total" that the loop supplies.
 */
#include "logview/ChannelCaptions.h"

#include "logview/PageTable.h"
#include "model/Configuration.h"

#include <gtest/gtest.h>

namespace {

// The boxes read what the page's charts name: units and the total by the page, phase-to-phase
// names on the pages of a delta log but where the phase-to-phase boxes carry those channels;
// there the phase-to-phase boxes would repeat the first ones and have no caption.
TEST(ChannelCaptions, NamesFollowTheLogAndUnitsThePage)
{
    // The three flags go to VoltageBoxesOf in the order they are declared here. They default to
    // true, so a row that leaves them out describes a log with RMS values and both kinds of
    // voltage record. Rows are filled by position, so one that only clears phaseToNeutralRecords
    // must still spell out the two flags before it.
    struct Case {
        Instrument instrument;
        std::int32_t wiring;
        char naming;
        int page;
        ChannelCaptionArray captions;
        bool rmsValues = true;
        bool lineVoltageRecords = true;
        bool phaseToNeutralRecords = true;
    };
    using enum Instrument;
    // Slots 0 to 2 are the first voltage boxes, 3 is neutral to ground or the total, 4 to 7 are
    // the currents and 8 to 10 the phase-to-phase boxes. Logger6280 with wiring 1 on VoltsAmps
    // shows how the flags act: with both kinds of record it names AN and AB, and without
    // phase-to-neutral records slots 0 to 2 go blank. With wiring 0 the same missing records blank
    // nothing. Page -1 expects the same volt and ampere units as VoltsAmps.
    const Case cases[] = {
        { Logger6280, 0, 'E', LogPage::VoltsAmps,
            { "L1N(V)", "L2N(V)", "L3N(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "L12(V)",
                "L23(V)", "L31(V)" } },
        { Logger6280, 0, 'E', LogPage::Power,
            { "L1N(W)", "L2N(W)", "L3N(W)", "Total(W)", "L1", "L2", "L3", "N", "L12(W)", "L23(W)",
                "L31(W)" } },
        { AnalyserLogStore, 0, 'U', LogPage::Energy,
            { "AN(Wh)", "BN(Wh)", "CN(Wh)", "Total(Wh)", "A", "B", "C", "N", "AB(Wh)", "BC(Wh)",
                "CA(Wh)" } },
        { Logger6280, 0, 'U', LogPage::Flicker,
            { "AN", "BN", "CN", "NG", "A", "B", "C", "N", "AB", "BC", "CA" } },
        { Logger6280, 0, 'U', -1,
            { "AN(V)", "BN(V)", "CN(V)", "NG(V)", "A(A)", "B(A)", "C(A)", "N(A)", "AB(V)", "BC(V)",
                "CA(V)" } },
        // Delta logs.
        { Logger6280, 1, 'E', LogPage::EventProf,
            { "L12(V)", "L23(V)", "L31(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "", "",
                "" } },
        { Logger6280, 1, 'U', LogPage::PowerHarm,
            { "AB(W)", "BC(W)", "CA(W)", "Total(W)", "A", "B", "C", "N", "", "", "" } },
        { AnalyserQ56, 1, 'U', LogPage::Power,
            { "AB(W)", "BC(W)", "CA(W)", "Total(W)", "A", "B", "C", "N", "", "", "" } },
        { AnalyserQ56, 1, 'U', LogPage::PowerUnbalance,
            { "AB", "BC", "CA", "Total", "A", "B", "C", "N", "", "", "" } },
        { Logger6280, 1, 'U', LogPage::VoltsAmps,
            { "AN(V)", "BN(V)", "CN(V)", "NG(V)", "A(A)", "B(A)", "C(A)", "N(A)", "AB(V)", "BC(V)",
                "CA(V)" } },
        // Phase-to-neutral RMS voltages alone are the log's voltages, named as it names them.
        { AnalyserQ56, 1, 'U', LogPage::VoltsAmps,
            { "AB(V)", "BC(V)", "CA(V)", "NG(V)", "A(A)", "B(A)", "C(A)", "N(A)", "", "", "" },
            true, false },
        { AnalyserQ56, 0, 'U', LogPage::VoltsAmps,
            { "AN(V)", "BN(V)", "CN(V)", "NG(V)", "A(A)", "B(A)", "C(A)", "N(A)", "AB(V)", "BC(V)",
                "CA(V)" },
            true, false },
        // Other quantities than the RMS values are all taken between lines.
        { AnalyserLogStore, 4, 'E', LogPage::VoltsAmps,
            { "L12(V)", "L23(V)", "L31(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "", "",
                "" },
            false },
        { Logger6280, 1, 'E', LogPage::NuevosArmonicos,
            { "L1N(V)", "L2N(V)", "L3N(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "L12(V)",
                "L23(V)", "L31(V)" } },
        { AnalyserLogStore, 1, 'E', LogPage::NuevosArmonicos,
            { "L12(V)", "L23(V)", "L31(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "", "",
                "" } },
        // Voltages taken between lines alone: their own boxes, and no first boxes naming the
        // channels a second way.
        { Logger6280, 1, 'U', LogPage::VoltsAmps,
            { "", "", "", "NG(V)", "A(A)", "B(A)", "C(A)", "N(A)", "AB(V)", "BC(V)", "CA(V)" }, true,
            true, false },
        { Logger6280, 4, 'E', LogPage::NuevosArmonicos,
            { "", "", "", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "L12(V)", "L23(V)",
                "L31(V)" },
            true, true, false },
        { AnalyserLogStore, 1, 'E', LogPage::VoltsAmps,
            { "", "", "", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "L12(V)", "L23(V)",
                "L31(V)" },
            true, true, false },
        { Logger6280, 0, 'E', LogPage::VoltsAmps,
            { "L1N(V)", "L2N(V)", "L3N(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "L12(V)",
                "L23(V)", "L31(V)" },
            true, true, false },
        { ClampMeter582, 5, 'E', LogPage::NuevosArmonicos,
            { "L1N(V)", "L2N(V)", "L3N(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "L12(V)",
                "L23(V)", "L31(V)" } },
    };
    for (const Case& c : cases) {
        Configuration log;
        log.instrumentType = c.instrument;
        log.Topol = c.wiring;
        // In the table 'E' gives L1, L2, L3 and 'U' gives A, B, C, while the neutral is N under
        // both.
        log.NomFa = c.naming;
        // Comparing the whole array also catches a caption left in a box that should be blank.
        // Rows have no name, so the message identifies them by instrument, wiring and page.
        EXPECT_EQ(ChannelBoxCaptions(log, c.page, "Total",
                      VoltageBoxesOf(log, c.page, c.rmsValues, c.lineVoltageRecords,
                          c.phaseToNeutralRecords)),
            c.captions)
            << InstrumentCode(c.instrument) << " wiring " << c.wiring << " page " << c.page;
    }
}

} // namespace
