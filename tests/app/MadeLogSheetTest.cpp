// Made logs of every instrument and wiring opened as a user opens them: the Spreadsheet page
// lists the first record under its caption with its values in the user's number format.
#include "FrameHost.h"
#include "app/LogOpening.h"
#include "logview/PageTable.h"
#include "logwindow/TVen.h"
#include "model/ChannelMask.h"
#include "model/Records.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/core/FormatFloat.h"
#include "sheet/SheetWindowModel.h"
#include "sheet/SpreadsheetPage.h"
#include "tests/support/MadeLogs.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One log of four records of a single kind is made for each instrument and wiring, opened through
// the host and shown in the Spreadsheet page. Row 0 of the page's model is then compared with the
// first record of that kind in the window's own record list. The expected voltage is built from
// that record and the panel's exponent, so the check follows the scale the window chose. A log
// whose first record lacks channel 0 is checked for its time alone.
class LogOpeningSpreadsheet : public LogOpeningFixture { };

TEST_F(LogOpeningSpreadsheet, FirstRowHoldsTheFirstRecordsVoltage)
{
    // The expected number must carry the system's decimal separator, or the comparison would fail
    // wherever that is a comma.
    const char sep = platform::systemRegionalFormats().decimalSeparator;
    for (const madelogs::InstrumentWiring& iw : madelogs::AllInstrumentWirings()) {
        wzdgen::LogSpec spec;
        spec.instrument = iw.instrument;
        spec.wiring = iw.wiring;
        spec.count = 4;
        const bool analyser = iw.instrument == '4' || iw.instrument == '5';
        const std::uint8_t kind = analyser ? 0 : 77;
        spec.kinds = { kind };
        const std::string name = madelogs::NameOf(iw);
        const auto path = madelogs::WriteLogFile(spec, dir.path().toStdString(), name);
        TVen* window = opening.OpenChosenFile(QString::fromStdString(path.string()));
        ASSERT_NE(window, nullptr) << name;
        window->HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
        const sheet::SheetWindowModel& model = window->Spreadsheet->model();

        const Medida* first = nullptr;
        // The loop ends at the first match, and the kind is tested before the cast, so only a
        // record of the requested kind is read as a Medida.
        for (std::uint32_t i = 0; i < window->Records.Count() && !first; ++i)
            if (window->Records.Item(i).kindTag == kind)
                first = static_cast<const Medida*>(window->Records.Get(i));
        ASSERT_NE(first, nullptr) << name;
        EXPECT_FALSE(model.cell(0, sheet::TimeColumn).isEmpty()) << name;
        if (!TestChannelBit(0, first->channelMask))
            continue;
        EXPECT_EQ(model.cell(0, sheet::CaptionColumn).toStdString(),
            host.text(analyser ? "CadenaVrmsPhN" : "CadenaVoltage").toStdString())
            << name;
        // The exponent is a power of ten: with 3, an average of 12345 is expected as 12.345. Only
        // the start of the cell is compared, so more text may follow the number.
        const int e = window->panel(0).Exponentes[5][0];
        const double avg = first->avgValues[0] / std::pow(10.0, e);
        EXPECT_TRUE(model.cell(0, 4).startsWith(
            QString::fromStdString(platform::formatFloat(avg, "0.###", sep))))
            << name << ": " << model.cell(0, 4).toStdString();
        window->Modified = 0;
        window->close();
    }
}

} // namespace
