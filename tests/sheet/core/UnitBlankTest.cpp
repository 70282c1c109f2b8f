// Every value of every kind, in the grid and in the printout, stands one blank before its
// unit: the grid and the printout wrote "230.1  V" (the prefix's blank and the unit's own) and
// "3.46%" (none).
#include "PrintedKindsLog.h"

#include "sheet/core/RowWriters.h"
#include "sheet/core/SheetPrintout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace sheettest;

namespace {

// Cells that are a number and a unit, whatever prefix or status marks follow; `blanks` gets
// what stands between the number and the unit.
bool numberAndUnit(std::string_view cell, std::string& blanks)
{
    std::size_t at = cell.starts_with('-') ? 1 : 0;
    if (at >= cell.size() || cell[at] < '0' || cell[at] > '9')
        return false;
    at = cell.find_first_not_of("0123456789.,", at);
    if (at == std::string_view::npos)
        return false;
    const std::size_t unit = cell.find_first_not_of(' ', at);
    if (unit == std::string_view::npos)
        return false;
    blanks = std::string(cell.substr(at, unit - at));
    std::string_view rest = cell.substr(unit);
    if (rest.size() > 1 && std::string_view("kMG").find(rest[0]) != std::string_view::npos)
        rest.remove_prefix(1);
    rest = rest.substr(0, rest.find(' '));
    for (const std::string_view known :
        { "VARh", "VAh", "Wh", "VA", "var", "Hz", "V", "A", "W", "%", "\xC2\xBA" })
        if (rest == known)
            return true;
    return false;
}

// The first cells that break the rule, each on a line; `seen` counts the cells with a unit.
std::string offendingCells(const std::vector<std::string>& cells, int& seen)
{
    std::string offending;
    int count = 0;
    for (const std::string& cell : cells) {
        std::string blanks;
        if (!numberAndUnit(cell, blanks))
            continue;
        ++seen;
        if (blanks != " " && ++count <= 12)
            offending += "\"" + cell + "\"\n";
    }
    return count > 12 ? offending + "and " + std::to_string(count - 12) + " more\n" : offending;
}

class OneBlankBeforeUnits : public testing::TestWithParam<Instrument> { };

TEST_P(OneBlankBeforeUnits, InTheGrid)
{
    sheet::SheetLog log = logOf(GetParam());
    log.exponents[0] = { 0, 3, 0, 0, 3, 0, 0, 0 }; // kilo on some channels, none on others
    std::vector<std::string> cells;
    for (int kind = 0; kind < KindTagCount; ++kind) {
        if (!RecordKindExists(std::uint8_t(kind)))
            continue;
        const RecordPtr record = printedKindRecord(std::uint8_t(kind), 46000, 230.1f);
        std::vector<sheet::SheetRow> rows(4);
        sheet::RowCursor cursor { rows, 0, "t" };
        sheet::WriteKindRow(log, *record, std::uint8_t(kind), cursor);
        for (const sheet::SheetRow& row : rows)
            for (int column = sheet::CaptionColumn + 1; column < sheet::StoredColumns; ++column)
                cells.push_back(row[std::size_t(column)]);
    }
    int seen = 0;
    EXPECT_EQ(offendingCells(cells, seen), "");
    EXPECT_GT(seen, 500);
}

TEST_P(OneBlankBeforeUnits, InThePrintout)
{
    TestPrintLog log;
    fillEveryPrintedKind(log, 400);
    log.log.instrument = GetParam();
    RecordingCanvas canvas;
    sheet::PrintSpreadsheet(log, canvas);
    std::vector<std::string> cells;
    for (const RecordingCanvas::Text& text : canvas.texts)
        cells.push_back(text.text);
    int seen = 0;
    EXPECT_EQ(offendingCells(cells, seen), "");
    EXPECT_GT(seen, 500);
}

INSTANTIATE_TEST_SUITE_P(Instruments, OneBlankBeforeUnits,
    testing::Values(Instrument::Logger6280, Instrument::Recorder6250, Instrument::ClampMeter582,
        Instrument::AnalyserLogStore, Instrument::AnalyserQ56),
    [](const testing::TestParamInfo<Instrument>& info) {
        return "Type" + std::string(1, char(info.param));
    });

} // namespace
