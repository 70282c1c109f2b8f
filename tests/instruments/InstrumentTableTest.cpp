/*
 * Checks the instrument table and the two ways it is consulted: by instrument or port, and by the
 * code an instrument answers with. The first test walks the rows, looks each one up again by its
 * keys and matches its follow-up action to the commands it carries. The second runs reply codes
 * through identification, which takes the table as an argument, so the last check can pass an
 * empty one and see a known code find nothing.
 */
#include "instruments/InstrumentTable.h"
#include "instruments/ReplyCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using instruments::IdentificationStatus;
using instruments::InstrumentRowOf;
using instruments::InstrumentTable;

// A second row for an instrument, a code or a port would never be reached: its protocol or
// decoder would be silently unused.
TEST(InstrumentTable, EveryInstrumentCodeAndPortHasOneRowAndOnlyImageInstrumentsHaveOne)
{
    // Inserting a key that is already present returns false in `second`, so a repeated instrument
    // or port display text fails at the later row.
    std::set<Instrument> instruments;
    std::set<std::string> ports;
    for (const instruments::InstrumentRow& row : InstrumentTable()) {
        EXPECT_TRUE(instruments.insert(row.instrument).second) << InstrumentCode(row.instrument);
        // Addresses are compared, not contents: the lookup has to hand out this very row of the
        // table, so an equal copy would fail.
        EXPECT_EQ(InstrumentRowOf(row.instrument), &row);
        EXPECT_TRUE(ports.insert(row.port.display).second) << row.port.display;
        EXPECT_EQ(instruments::InstrumentRowOfPort(row.port.display, InstrumentTable()), &row);
        EXPECT_NE(row.decoder, nullptr) << InstrumentModelName(row.instrument);
        EXPECT_TRUE(row.createDownload) << InstrumentModelName(row.instrument);
        // What follows the download needs the protocol's commands for it.
        EXPECT_EQ(row.after == instruments::AfterDownload::KeepMeasuring,
            bool(row.restartRecording) && bool(row.eraseMemory))
            << InstrumentModelName(row.instrument);
        // The equality holds both ways: a row that offers an area choice needs `selectArea`, and a
        // row that doesn't must leave it unset.
        EXPECT_EQ(row.after == instruments::AfterDownload::ChooseArea, bool(row.selectArea))
            << InstrumentModelName(row.instrument);
        // Summaries name every instrument that downloads.
        EXPECT_FALSE(InstrumentModelName(row.instrument).empty()) << InstrumentCode(row.instrument);
    }
    // Instruments without a row must give a null pointer, which callers have to check before using
    // the result.
    for (Instrument fromFiles : { Instrument::AnalyserLogStore, Instrument::AnalyserQ56,
             Instrument::Unknown, InstrumentFromCode('x') })
        EXPECT_EQ(InstrumentRowOf(fromFiles), nullptr) << InstrumentCode(fromFiles);
    // The assertion ends the test on null, before the next line dereferences the row.
    ASSERT_NE(InstrumentRowOf(Instrument::Recorder6250), nullptr);
    EXPECT_EQ(InstrumentRowOf(Instrument::Recorder6250)->fixedWiring, 2);
}

TEST(InstrumentTable, IdentificationGivesTheInstrumentAndAStatus)
{
    namespace reply = instruments::reply;
    // `instrument` is checked for every status, since a refused reply can still name one:
    // `OldLoggerFirmware` gives `Logger6280`.
    struct Case {
        int code;
        IdentificationStatus status;
        Instrument instrument;
    };
    const Case cases[] = {
        { reply::Recorder, IdentificationStatus::Found, Instrument::Recorder6250 },
        { reply::ClampMeter, IdentificationStatus::Found, Instrument::ClampMeter582 },
        { reply::Logger, IdentificationStatus::Found, Instrument::Logger6280 },
        { reply::Busy, IdentificationStatus::Busy, InstrumentFromCode('L') },
        { reply::OldLoggerFirmware, IdentificationStatus::OldFirmware, Instrument::Logger6280 },
        { reply::RecorderMulti, IdentificationStatus::NotSupported, InstrumentFromCode('T') },
        // The NT and ST recorders are told as if nothing had answered.
        { reply::RecorderNt, IdentificationStatus::NothingFound, Instrument::Unknown },
        { reply::RecorderSt, IdentificationStatus::NothingFound, Instrument::Unknown },
        { reply::AnalyserH7W, IdentificationStatus::NotSupported, Instrument::H7W },
        { reply::NothingFound, IdentificationStatus::NothingFound, Instrument::Unknown },
        { reply::Broken, IdentificationStatus::NothingFound, Instrument::Unknown },
        { 'Z', IdentificationStatus::NothingFound, Instrument::Unknown },
    };
    for (const Case& c : cases) {
        const instruments::Identification found = instruments::Identify(c.code, InstrumentTable());
        EXPECT_EQ(found.status, c.status) << c.code;
        EXPECT_EQ(found.instrument, c.instrument) << c.code;
        // A row comes with `Found` and with no other status. `Logger6280` has a row, yet
        // `OldLoggerFirmware` must leave the pointer null.
        EXPECT_EQ(found.row != nullptr, c.status == IdentificationStatus::Found) << c.code;
        // A failed `EXPECT` does not stop the loop, so the pointer is tested again before use.
        if (found.row) {
            EXPECT_EQ(found.row->instrument, c.instrument) << c.code;
        }
    }
    // Without its row an instrument the identification names is not downloaded.
    EXPECT_EQ(instruments::Identify(reply::Logger, {}).status, IdentificationStatus::NothingFound);
}

} // namespace
