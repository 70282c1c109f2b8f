/*
 * Logs made in memory are planned and printed onto a recording canvas, and the tests read back
 * what stands where, on which page and in what size. Expected x positions mostly come from
 * ChoosePrintColumns, so its own test, the first one, pins it to plain numbers. Then come the
 * header, narrow paper, page breaks, the range and the agreement between planned and printed
 * pages. A table of record kinds follows, comparing all the lines each case prints, and the
 * wording of durations closes the file.
 */
#include "PrintTestLog.h"
#include "PrintedKindsLog.h"
#include "ProgramGerman.h"

#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/Pst.h"
#include "sheet/core/PrintColumns.h"
#include "sheet/core/PrintLines.h"
#include "sheet/core/RowWriters.h"
#include "sheet/core/SheetPrintout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace sheettest;
using sheet::ChartPage;
using sheet::PrintFlags;

// The step from one printed line to the next in the tests whose canvas has fixed text heights.
constexpr int L = RecordingCanvas::LineHeight;

TEST(PrintColumns, WidthAndFontFollowTheCheckedGroups)
{
    // Heads is the x of the first value column.
    struct Case {
        int groups;
        bool duration;
        int width, fontSize, heads;
    };
    // Page width 4200: C = 280, 233, 210 or 200; x0 = C/2, x1 = x0 + 2.25C, x2 = x1 + 1.5C.
    const Case cases[] = {
        { 0, false, 280, 8, 1190 },
        { 3, true, 280, 8, 1610 },
        { 4, false, 233, 7, 989 },
        { 4, true, 233, 7, 1338 },
        { 5, false, 210, 6, 892 },
        { 5, true, 200, 6, 1150 },
    };
    for (const Case& c : cases) {
        PrintFlags flags;
        flags.duration = c.duration;
        for (int g = 0; g < c.groups; ++g)
            flags.groups[std::size_t(g)] = true;
        // Each step is cut to a whole number by itself. For C = 233, x0 is 116, x1 = 116 + 524 =
        // 640 and x2 = 640 + 349 = 989, where a single cut at the end would give 990. Without
        // durations the heads begin at x2, with them another 1.5C further on.
        const auto p = sheet::ChoosePrintColumns(4200, flags);
        EXPECT_EQ(p.width, c.width) << c.groups << c.duration;
        EXPECT_EQ(p.fontSize, c.fontSize) << c.groups << c.duration;
        EXPECT_EQ(p.heads, c.heads) << c.groups << c.duration;
        // With durations the values are placed three whole columns from the caption, not two steps
        // of 1.5C. For C = 233 that is 699 against 2 x 349 = 698, so values and heads may differ
        // by one unit.
        EXPECT_EQ(p.firstValue(c.duration, false), c.duration ? p.caption + 3 * p.width : p.heads);
    }
}

TEST(PrintColumns, HeadsCutFromTheGridHeads)
{
    // The voltage's name is what precedes the slash. The current's is what follows it, less the
    // last word, since Min, Avg and Max are added again for each column.
    EXPECT_EQ(sheet::VoltageHeadName("L1N (V) / L1 (A) Min"), "L1N (V)");
    EXPECT_EQ(sheet::CurrentHeadName("L1N (V) / L1 (A) Min"), "L1 (A)");
    // Without a slash there is no voltage name, which keeps the total out of the header's first
    // line.
    EXPECT_EQ(sheet::VoltageHeadName("Total Min"), "");
    EXPECT_EQ(sheet::CurrentHeadName("N (A) Min"), " (A)"); // no "/": from the second character
    // Nothing after the slash gives an empty name and no read past the end.
    EXPECT_EQ(sheet::CurrentHeadName("V /"), "");
}

// Takes the record over and hands it back, so a record can be made, timed and stored in one
// expression.
RecordPtr at(RecordPtr r, double time)
{
    r->time = time;
    return r;
}

// A record that prints exactly one line, the unit in which the page tests below count.
RecordPtr voltage(double time)
{
    return at(medidaRecord(0, 0b0001, { { 229, 230, 231 } }), time);
}

TEST(SheetPrintout, HeaderNamesVoltageAndCurrentOfEveryCheckedGroup)
{
    TestPrintLog log;
    // The blanks around "Date" must be trimmed. Heads are given for the first column of each group
    // only, and none for the total, whose "Total Min" has to come from elsewhere than the grid.
    log.heads = { { 0, " Date " }, { 1, "Function" }, { 2, "Duration" },
        { 3, "L1N (V) / L1 (A) Min" }, { 6, "L2N (V) / L2 (A) Min" }, { 9, "L3N (V) / L3 (A) Min" },
        { 12, "N (V) / N (A) Min" } };
    // The second group is left out, so L3N moves up to the columns right behind L1N. Four groups
    // and the duration give columns 233 wide at size 7.
    log.printFlags = { true, { true, false, true, true, true } };
    log.records.push_back(voltage(1));
    RecordingCanvas canvas;
    EXPECT_EQ(sheet::PrintSpreadsheet(log, canvas), 1);
    EXPECT_EQ(canvas.headers, std::vector<int> { 0 });
    const auto p = sheet::ChoosePrintColumns(canvas.width, log.printFlags);
    ASSERT_EQ(p.fontSize, 7);
    // 3175 / 8 = 396 for the voltage names and 436 for the line below them.
    const int y1 = canvas.height / 8, y2 = y1 + L;
    const int c = p.width, h = p.heads;
    const std::map<int, std::string> line1 { { h, "L1N (V) Min" }, { h + c, "L1N (V) Avg" },
        { h + 2 * c, "L1N (V) Max" }, { h + 3 * c, "L3N (V) Min" }, { h + 6 * c, "N (V) Min" },
        { h + 7 * c, "N (V) Avg" }, { h + 8 * c, "N (V) Max" }, { h + 4 * c, "L3N (V) Avg" },
        { h + 5 * c, "L3N (V) Max" } };
    // The whole line is compared: the total has no voltage name, so nothing may be drawn above it.
    EXPECT_EQ(canvas.row(0, y1), line1);
    const auto line2 = canvas.row(0, y2);
    EXPECT_EQ(line2.at(p.time), "Date");
    EXPECT_EQ(line2.at(p.caption), "Function");
    EXPECT_EQ(line2.at(p.duration), "Duration");
    EXPECT_EQ(line2.at(h), "L1 (A) Min");
    EXPECT_EQ(line2.at(h + 3 * c), "L3 (A) Min");
    EXPECT_EQ(line2.at(h + 8 * c), "N (A) Max");
    EXPECT_EQ(line2.at(h + 9 * c), "Total Min");
    EXPECT_EQ(line2.at(h + 11 * c), "Total Max");
    // 436 + 40 + 12 = 488. The rule runs from 2.5 to 97.5 percent of the width, 105 to 4095.
    const int rule = int(y2 + L + 0.3 * L);
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0], std::make_tuple(105, rule, 4095, rule));
    // At this size the first record stands 0.3 of a line below the rule, at 500.
    EXPECT_EQ(canvas.row(0, int(rule + 0.3 * L)).at(p.caption), "Vrms ph-n");
}

// Longer heads, as translations have, are given the room of their column less a gap, and the
// last ones no more than reaches the frame.
TEST(SheetPrintout, HeadsAreGivenTheirColumnAndStayInsideTheFrame)
{
    // Notes the width each head is given and still passes the text on, so it is recorded like any
    // other.
    struct WidthCanvas : RecordingCanvas {
        std::map<std::string, std::pair<int, int>> within; // head: x, width
        void textOutWithin(int x, int y, int width, std::string_view text) override
        {
            within[std::string(text)] = { x, width };
            textOut(x, y, text);
        }
    };
    TestPrintLog log;
    log.printFlags = { true, { true, true, true, true, true } };
    log.records.push_back(voltage(1));
    WidthCanvas canvas;
    sheet::PrintSpreadsheet(log, canvas);
    const auto p = sheet::ChoosePrintColumns(canvas.width, log.printFlags);
    const int frameRight = int(0.975 * canvas.width);
    ASSERT_TRUE(canvas.within.count("Total Max"));
    for (const auto& [text, place] : canvas.within) {
        // Columns are 200 wide here, so a head gets at most 180 and leaves a gap of 20 before the
        // next.
        EXPECT_LE(place.second, p.width - p.width / 10) << text;
        EXPECT_LE(place.first + place.second, frameRight) << text;
        EXPECT_GT(place.second, 0) << text;
    }
    // The last head begins at 1150 + 14 x 200 = 3950, and the frame ends at 4095. It has 145 left,
    // less than the usual 180, so the frame must be what limits it.
    EXPECT_LT(canvas.within.at("Total Max").second, p.width - p.width / 10);
}

// On paper too narrow for the columns at their size, a canvas that measures its text gets a
// smaller size at which every value stands whole before the next and inside the frame, and a
// caption longer than its room cut with an ellipsis. (Two groups are still readable side by
// side there, so they share the page.)
TEST(SheetPrintout, NarrowPaperShrinksTheValuesAndCutsLongCaptions)
{
    // Widths grow with the font size, so trying a smaller size really helps. They count bytes, not
    // letters.
    struct MeasuringCanvas : RecordingCanvas {
        int textWidth(std::string_view text) const override { return int(text.size()) * fontSize; }
    };
    // Replaces a single caption and passes the others through. The log keeps a pointer to it, so
    // it has to outlive the printing.
    struct LongCaption : sheet::SheetTexts {
        std::string caption(std::string_view name) const override
        {
            return name == "CadenaVrmsPhN" ? "Root mean square voltage from phase to neutral"
                                           : englishTexts().caption(name);
        }
    } longCaption;
    TestPrintLog log;
    log.log.texts = &longCaption;
    log.printFlags = { false, { true, true, false, false, false } };
    log.records.push_back(
        medidaRecord(0, 0b0111, { { 229.125, 230.5, 231.75 }, { 229.125, 230.5, 231.75 } }));
    MeasuringCanvas canvas;
    canvas.width = 1100;
    EXPECT_EQ(sheet::PrintSpreadsheet(log, canvas), 1);

    const auto p = sheet::ChoosePrintColumns(canvas.width, log.printFlags);
    // The log has no grid heads, so the header's text at this x is empty, and the first one that
    // isn't belongs to the record.
    const auto caption = std::find_if(canvas.texts.begin(), canvas.texts.end(),
        [&](const RecordingCanvas::Text& t) { return t.x == p.caption && !t.text.empty(); });
    ASSERT_NE(caption, canvas.texts.end());
    EXPECT_EQ(caption->text.substr(0, 4), "Root");
    // The ellipsis is three bytes long in UTF-8, hence the last three bytes.
    EXPECT_EQ(caption->text.substr(caption->text.size() - 3), "\u2026");
    const auto line = canvas.row(0, caption->y);
    ASSERT_EQ(line.size(), 8u); // time, caption and two triples
    EXPECT_LT(caption->fontSize, p.fontSize);
    int end = 0;
    // Goes from left to right: each text must begin no earlier than the one before it ends,
    // measured at the size it was printed in.
    for (const auto& [x, text] : line) {
        EXPECT_GE(x, end) << text;
        end = x + int(text.size()) * caption->fontSize;
    }
    // The last value must end within the frame, at 1072 of 1100.
    EXPECT_LE(end, int(0.975 * canvas.width));
}

TEST(SheetPrintout, BreaksAfterTheLineThatReachesTheLimitExactly)
{
    // Page height 3175: the first line stands at 488 and the 64th ends at 0.96 x 3175 = 3048.
    TestPrintLog log;
    // One line more than a page holds.
    for (int i = 0; i < 65; ++i)
        log.records.push_back(voltage(1 + i));
    RecordingCanvas canvas;
    EXPECT_EQ(sheet::PrintSpreadsheet(log, canvas), 2);
    EXPECT_EQ(canvas.headers, (std::vector<int> { 0, 1 }));
    const auto p = sheet::ChoosePrintColumns(canvas.width, log.printFlags);
    int onFirst = 0;
    // The comparison counts as 0 or 1. The texts are matched by column and caption, so the header
    // isn't counted.
    for (const auto& t : canvas.texts)
        onFirst += t.page == 0 && t.x == p.caption && t.text == "Vrms ph-n";
    // 488 + 64 x 40 = 3048: a line that ends exactly on the limit still belongs to the page.
    EXPECT_EQ(onFirst, 64);
    EXPECT_EQ(canvas.row(0, 488).at(p.caption), "Vrms ph-n");
    // The second page has its own header, so its first line stands at the same height as on the
    // first.
    EXPECT_EQ(canvas.row(1, 488).at(p.caption), "Vrms ph-n");

    // Lines that fill their last page exactly begin no page after it.
    for (const int count : { 64, 128 }) {
        TestPrintLog full;
        for (int i = 0; i < count; ++i)
            full.records.push_back(voltage(1 + i));
        RecordingCanvas paper;
        EXPECT_EQ(sheet::PrintSpreadsheet(full, paper), count / 64);
        // A page begun too early, right after the last line, would show here even if nothing were
        // drawn on it.
        EXPECT_EQ(paper.page, count / 64 - 1) << count << " lines";
    }
}

TEST(SheetPrintout, RecordWithoutALineStillBringsTheHeader)
{
    TestPrintLog log;
    // In range, so it counts as something to print and brings the header, but it takes no height:
    // the voltage after it still stands in the first place, at 488.
    log.records.push_back(at(MakeRecord(3), 1)); // a phase-angle record prints nothing
    log.records.push_back(voltage(2));
    RecordingCanvas canvas;
    EXPECT_EQ(sheet::PrintSpreadsheet(log, canvas), 1);
    EXPECT_EQ(canvas.headers.size(), 1u);
    const auto p = sheet::ChoosePrintColumns(canvas.width, log.printFlags);
    EXPECT_EQ(canvas.row(0, 488).at(p.caption), "Vrms ph-n");
}

TEST(SheetPrintout, PrintsTheRangeUpToTheFirstLaterRecord)
{
    TestPrintLog log;
    // The first record lies before the range and is skipped, whereas 3.0 lies after it and ends
    // the reading. The last one, 2.2, would fit the range but is never reached.
    for (double t : { 1.0, 2.0, 2.5, 3.0, 2.2 })
        log.records.push_back(voltage(t));
    log.start = 1.5;
    log.end = 2.5;
    RecordingCanvas canvas;
    sheet::PrintSpreadsheet(log, canvas);
    const auto p = sheet::ChoosePrintColumns(canvas.width, log.printFlags);
    std::vector<int> ys;
    for (const auto& t : canvas.texts)
        if (t.x == p.caption && t.text == "Vrms ph-n")
            ys.push_back(t.y);
    // The end belongs to the range: 2.5 is printed.
    EXPECT_EQ(ys, (std::vector<int> { 488, 488 + L })); // 2.0 and 2.5; 2.2 comes after 3.0

    TestPrintLog empty;
    empty.records.push_back(voltage(1));
    // No record is as late as 5. Unlike a record without a line, an empty range gives no page and
    // no header.
    empty.start = 5;
    RecordingCanvas nothing;
    EXPECT_EQ(sheet::PrintSpreadsheet(empty, nothing), 0);
    EXPECT_TRUE(nothing.texts.empty());
    EXPECT_TRUE(nothing.headers.empty());
}

// The plan counts the pages the printout then begins, whatever breaks them, and it begins no
// other: one- and two-line kinds and records that print nothing, the closer heads of the
// smallest size, the border of low paper, groups split over runs on narrow paper, a range
// inside the log, lines that fill the last page exactly. The lines keep the height of the
// caller's font, whatever size measuring left.
TEST(SheetPrintout, PlannedPagesAreThePagesPrinted)
{
    // At the canvas's first size, 10, a line is 40 high as elsewhere. If the printout took the
    // height anew after measuring had left size 6, it would get 24 and fit more lines than were
    // planned.
    struct MeasuringCanvas : RecordingCanvas {
        int textWidth(std::string_view text) const override { return int(text.size()) * fontSize; }
        int textHeight(std::string_view) const override { return 4 * fontSize; }
    };
    struct Paper {
        int width, height;
        bool measures;
    };
    // The usual paper, one too low for many lines, and one so narrow that the groups may need
    // several runs.
    const Paper papers[] = { { 4200, 3175, false }, { 4200, 700, false }, { 1100, 3175, true } };
    // All groups, a missing total, a single phase, and no group at all with just the duration.
    const PrintFlags flagSets[] = { { true, { true, true, true, true, true } },
        { false, { true, true, true, true, false } },
        { false, { false, true, false, false, false } }, { true, {} } };
    bool splitRuns = false;
    // Around the 64 lines that fill a page of one-line records, and a number that needs many
    // pages.
    for (const std::size_t count : { 1, 63, 64, 65, 400 })
        for (const PrintFlags& flags : flagSets)
            for (const Paper& paper : papers)
                for (const bool narrowRange : { false, true }) {
                    TestPrintLog log;
                    fillEveryPrintedKind(log, count);
                    // A phase-angle record, which prints nothing, now and then.
                    for (std::size_t i = 0; i < log.records.size(); i += 7)
                        log.records[i] = at(MakeRecord(3), log.records[i]->time);
                    // Must follow the filling, which sets flags of its own.
                    log.printFlags = flags;
                    if (narrowRange) {
                        // Leaves out a third at the front and a quarter at the back: of 400
                        // records, 133 to 299 remain. With one record both ends are record 0, so
                        // the range isn't empty.
                        log.start = log.records[count / 3]->time;
                        log.end = log.records[count - 1 - count / 4]->time;
                    }
                    SCOPED_TRACE(testing::Message()
                        << count << " records, " << flags.checkedGroups() << " groups, "
                        << paper.width << "x" << paper.height << ", range " << narrowRange);
                    std::unique_ptr<RecordingCanvas> canvas = paper.measures
                        ? std::make_unique<MeasuringCanvas>()
                        : std::make_unique<RecordingCanvas>();
                    canvas->width = paper.width;
                    canvas->height = paper.height;
                    // The same canvas serves for planning and printing, so a font size left behind
                    // by the first step would reach the second.
                    const sheet::SheetPrintPlan plan = sheet::PlanSpreadsheet(log, *canvas);
                    EXPECT_FALSE(plan.stopped);
                    int runPages = 0;
                    for (const sheet::PrintRun& run : plan.runs)
                        runPages += run.pages;
                    // The runs must share out the total, with no page counted twice or lost
                    // between them.
                    EXPECT_EQ(runPages, plan.pages);
                    EXPECT_EQ(sheet::PrintSpreadsheet(log, *canvas, plan), plan.pages);
                    EXPECT_EQ(int(canvas->headers.size()), plan.pages);
                    // No page begun beyond them, a blank one after lines that fill the last.
                    EXPECT_EQ(canvas->page + 1, std::max(plan.pages, 1));
                    // Remembers whether any combination needed several runs; the check after the
                    // loops makes sure that path was really taken.
                    splitRuns = splitRuns || plan.runs.size() > 1;
                }
    EXPECT_TRUE(splitRuns);
}

// The pump hears from both steps every few thousand records at most, also where no page
// breaks; a false from it stops the step there.
TEST(SheetPrintout, ThePumpHearsTheWorkAndStopsIt)
{
    TestPrintLog silent; // one page of records that print nothing
    for (int i = 0; i < 10000; ++i)
        silent.records.push_back(at(MakeRecord(3), 1 + i));
    std::vector<sheet::SheetPrintProgress> heard;
    // Keeps a copy of each report and lets the work go on.
    const sheet::SheetPrintPump listen = [&](const sheet::SheetPrintProgress& at) {
        heard.push_back(at);
        return true;
    };
    RecordingCanvas canvas;
    // The plan is made with the pump too, so the list holds the reports of both steps, told apart
    // by their stage.
    const sheet::SheetPrintPlan plan = sheet::PlanSpreadsheet(silent, canvas, listen);
    ASSERT_EQ(plan.pages, 1);
    EXPECT_EQ(sheet::PrintSpreadsheet(silent, canvas, plan, listen), 1);
    for (const auto stage :
        { sheet::SheetPrintProgress::Measuring, sheet::SheetPrintProgress::Printing }) {
        std::size_t calls = 0, done = 0;
        for (const auto& at : heard)
            if (at.stage == stage) {
                ++calls;
                // Progress may stand still but not go back within a stage.
                EXPECT_GE(at.done, done);
                done = at.done;
                // Measuring counts records, printing counts pages: 10000 against 1.
                EXPECT_EQ(at.total, stage == sheet::SheetPrintProgress::Printing ? 1u : 10000u);
            }
        // Whole-number division gives 4, so four calls are enough for 10000 records. There is a
        // single page, so they can't all come from page breaks.
        EXPECT_GE(calls, 10000u / 2048) << stage;
    }

    TestPrintLog log; // 200 lines: four pages of 64, 64, 64 and 8
    for (int i = 0; i < 200; ++i)
        log.records.push_back(voltage(1 + i));
    RecordingCanvas untouched;
    // The pump refuses at once, so the plan comes back marked as stopped. Printing from it must
    // return 0 and leave the canvas untouched.
    const sheet::SheetPrintPlan stopped = sheet::PlanSpreadsheet(
        log, untouched, [](const sheet::SheetPrintProgress&) { return false; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(sheet::PrintSpreadsheet(log, untouched, stopped), 0);
    EXPECT_TRUE(untouched.headers.empty());
    EXPECT_TRUE(untouched.texts.empty());

    RecordingCanvas cut;
    const sheet::SheetPrintPlan whole = sheet::PlanSpreadsheet(log, cut);
    ASSERT_EQ(whole.pages, 4);
    const int begun =
        sheet::PrintSpreadsheet(log, cut, whole, [](const sheet::SheetPrintProgress& at) {
            // Lets two pages be finished and refuses after that. The third page must not be begun,
            // so the result is 2 and pages 0 and 1 alone have headers.
            return at.stage != sheet::SheetPrintProgress::Printing || at.done < 2;
        });
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(cut.headers, (std::vector<int> { 0, 1 }));
    EXPECT_TRUE(std::none_of(cut.texts.begin(), cut.texts.end(),
        [](const RecordingCanvas::Text& t) { return t.page > 1; }));
}

// One record printed on a page; the texts of its lines by column.
struct PrintedCell {
    int column; // -1: caption, -2: duration, 0..: value columns from the first value position
    std::string text;
};

// Each inner list is one printed line, from top to bottom; an empty outer list means that nothing
// at all may be printed. The setup starts from a fresh log with all five groups and no duration
// column.
struct KindCase {
    const char* name;
    std::function<void(TestPrintLog&)> setup;
    std::vector<std::vector<PrintedCell>> lines;
    bool eventDuration = false; // the kind prints a duration cell at x2
};

std::vector<std::map<int, std::string>> printedLines(const TestPrintLog& log)
{
    RecordingCanvas canvas;
    sheet::PrintSpreadsheet(log, canvas);
    const auto p = sheet::ChoosePrintColumns(canvas.width, log.printFlags);
    // Everything below the header's rule belongs to records. With no rule drawn, the search starts
    // at the top.
    const int rule = canvas.lines.empty() ? 0 : std::get<1>(canvas.lines[0]);
    std::vector<std::map<int, std::string>> lines;
    // Tries each height, as line positions needn't be known that way. Only the first page is read,
    // which is enough for the few lines of a case.
    for (int y = rule + 1; y < canvas.height; ++y) {
        auto row = canvas.row(0, y);
        if (row.empty())
            continue;
        // The time goes after the check for an empty row, so a line with nothing but its time
        // still counts as a line.
        row.erase(p.time);
        lines.push_back(std::move(row));
    }
    return lines;
}

class PrintedKinds : public testing::TestWithParam<KindCase> { };

TEST_P(PrintedKinds, PrintTheseCells)
{
    const KindCase& k = GetParam();
    TestPrintLog log;
    k.setup(log);
    // 4200 is the canvas's own width, so the expected columns are the ones printedLines used.
    const auto p = sheet::ChoosePrintColumns(log.flags().groups.size() ? 4200 : 0, log.printFlags);
    // The first value's place depends on the duration column and on whether the kind itself prints
    // a duration, so each case has to say which it is.
    const int first = p.firstValue(log.printFlags.duration, k.eventDuration);
    std::vector<std::map<int, std::string>> expected;
    for (const auto& line : k.lines) {
        std::map<int, std::string> cells;
        for (const PrintedCell& cell : line) {
            // -1 and -2 stand for the caption and the duration; other numbers count value columns
            // of equal width.
            const int x = cell.column == -1 ? p.caption
                : cell.column == -2         ? p.duration
                                            : first + cell.column * p.width;
            cells[x] = cell.text;
        }
        expected.push_back(std::move(cells));
    }
    // Compares the number and order of the lines as well as each text with its place.
    EXPECT_EQ(printedLines(log), expected);
}

// The duration is given in days here, as stored.
RecordPtr dip(std::uint8_t tag, int channel, double days, float value)
{
    RecordPtr r = MakeRecord(tag);
    auto& d = static_cast<Dip&>(*r);
    d.time = 1;
    d.channel = std::uint8_t(channel);
    d.duration = days;
    d.extremeValue = value;
    return r;
}

// Replaces the duration flag too, so a case that wants durations must pass it or set it
// afterwards.
void groups(TestPrintLog& log, std::array<bool, 5> g, bool duration = false)
{
    log.printFlags = { duration, g };
}

const KindCase kPrintedKindCases[] = {
    { "ApparentEnergyAvgOnlyOnTheLogger",
        [](TestPrintLog& log) {
            // Just the average is printed, in the second column. 12345.6 with exponent 3 becomes
            // 12.346 kVAh.
            log.records.push_back(medidaRecord(56, 0b0001, { { 1, 12345.6f, 2 } }));
            log.showAll(ChartPage::Energy);
            log.exponents[{ ChartPage::Energy, 7, 0 }] = 3;
        },
        { { { -1, "Apparent Energy" }, { 1, "12.346 kVAh" } } } },
    { "PowerTotalOfTwoElementDeltaAtTheTotalHeads",
        [](TestPrintLog& log) {
            log.log.wiring = 1;
            // The total is channel 3. Column 12 lies four groups of three further on, past the
            // neutral's place.
            log.records.push_back(medidaRecord(7, 0b1000, { { 1, 2, 3 } }));
            log.showAll(ChartPage::Power);
        },
        { { { -1, "W Fund" }, { 12, "1 W" }, { 13, "2 W" }, { 14, "3 W" } } } },
    { "PowerTotalWithTwoPhasesChecked",
        [](TestPrintLog& log) {
            log.log.wiring = 1;
            // With two phases and the total checked, the total is the third group on the page, so
            // it begins at column 6.
            groups(log, { true, true, false, false, true });
            log.records.push_back(medidaRecord(7, 0b1000, { { 1, 2, 3 } }));
            log.showAll(ChartPage::Power);
        },
        { { { -1, "W Fund" }, { 6, "1 W" }, { 7, "2 W" }, { 8, "3 W" } } } },
    { "LoggerWyeTotalPastTheNeutral",
        [](TestPrintLog& log) {
            // The fourth slot is the total, not the neutral, so columns 9 to 11 stay empty between
            // the third phase and it.
            log.records.push_back(
                medidaRecord(7, 0b1111, { { 1, 1, 1 }, { 2, 2, 2 }, { 3, 3, 3 }, { 9, 9, 9 } }));
            log.showAll(ChartPage::Power);
        },
        { { { -1, "W Fund" }, { 0, "1 W" }, { 1, "1 W" }, { 2, "1 W" }, { 3, "2 W" }, { 4, "2 W" },
            { 5, "2 W" }, { 6, "3 W" }, { 7, "3 W" }, { 8, "3 W" }, { 12, "9 W" }, { 13, "9 W" },
            { 14, "9 W" } } } },
    { "AnalyserWyeTotalUnderTheNeutral",
        [](TestPrintLog& log) {
            log.log.instrument = Instrument::AnalyserLogStore;
            // Neutral and total are the two groups on the page. On this instrument the total is
            // expected in the first of them, the neutral's.
            groups(log, { false, false, false, true, true });
            log.records.push_back(medidaRecord(7, 0b1000, { { 9, 9, 9 } }));
            log.showAll(ChartPage::Power);
        },
        { { { -1, "W Fund" }, { 0, "9 W" }, { 1, "9 W" }, { 2, "9 W" } } } },
    { "IeeeDeltaTotalOneColumnForOneGroup",
        [](TestPrintLog& log) {
            log.log.wiring = 2;
            // One phase is checked, and the total begins at column 1: it moves by one column for
            // the group, not by three.
            groups(log, { true, false, false, false, true });
            log.records.push_back(medidaRecord(9, 0b1000, { { 9, 9, 9 } }));
            log.showAll(ChartPage::Power);
        },
        { { { -1, "" }, { 1, "9 W" }, { 2, "9 W" }, { 3, "9 W" } } } },
    { "NoTotalWithoutTheTotalBox",
        [](TestPrintLog& log) {
            log.log.wiring = 1;
            // The value is there and its chart is shown, but with the total's box off just the
            // caption is printed.
            groups(log, { true, true, true, true, false });
            log.records.push_back(medidaRecord(7, 0b1000, { { 9, 9, 9 } }));
            log.showAll(ChartPage::Power);
        },
        { { { -1, "W Fund" } } } },
    { "MissingChannelLeavesItsGroupBlank",
        [](TestPrintLog& log) {
            log.log.instrument = Instrument::AnalyserQ56;
            log.records.push_back(medidaRecord(0, 0b1001, { { 1, 2, 3 }, { 4, 5, 6 } }));
            auto& m = static_cast<Medida&>(*log.records.back());
            // Flags go by slot, and slot 1 is the neutral's. The flag set at index 3 below is
            // bait: code that went by channel would print its mark instead of "(U)".
            m.statusFlags[1] = 0x02; // the neutral's own slot
            m.statusFlags[3] = 0x08;
        },
        { { { -1, "Vrms ph-n" }, { 0, "1 V" }, { 1, "2 V" }, { 2, "3 V" }, { 9, "4 V (U)" },
            { 10, "5 V (U)" }, { 11, "6 V (U)" } } } },
    { "PInstUnderMaxPst1minUnderAvg",
        [](TestPrintLog& log) {
            // Both kinds hold one value for channel 1, whose columns are 3 to 5. One prints it in
            // the maximum's column, 5, the other in the average's, 4.
            for (std::uint8_t kind : { 53, 107 }) {
                RecordPtr r = MakeRecord(kind);
                auto& p = static_cast<Pst&>(*r);
                p.time = 1;
                p.channelMask = 0b0010;
                p.values.resize(1);
                p.values[0] = 0.5f;
                log.records.push_back(std::move(r));
            }
            log.showAll(ChartPage::Flicker);
        },
        { { { -1, "PInst" }, { 5, "0.5" } }, { { -1, "Pst1min" }, { 4, "0.5" } } } },
    { "TwoLinesOnTheLogsCounts",
        [](TestPrintLog& log) {
            // The log's counts decide which lines appear, not the record. This record has no
            // current, yet its line is printed with the caption alone.
            log.counts[77] = { 3, 1 };
            log.records.push_back(medidaRecord(77, 0b0001, { { 1, 2, 3 } }));
        },
        { { { -1, "Voltage" }, { 0, "1 V" }, { 1, "2 V" }, { 2, "3 V" } },
            { { -1, "Current" } } } },
    { "CurrentLineAloneTakesTheFirstPlace",
        [](TestPrintLog& log) {
            log.counts[77] = { 0, 1 };
            // Bits 0 and 5 are set. With no voltage counted for the kind, the current's line comes
            // first and alone. Slot 1 belongs to channel 5, the second current, so it stands in
            // columns 3 to 5.
            log.records.push_back(medidaRecord(77, 0b0100001, { { 1, 2, 3 }, { 4, 5, 6 } }));
        },
        { { { -1, "Current" }, { 3, "4 A" }, { 4, "5 A" }, { 5, "6 A" } } } },
    { "ClampMeterMarkerEndsTheLine",
        [](TestPrintLog& log) {
            log.log.instrument = Instrument::ClampMeter582;
            log.counts[77] = { 1, 1 };
            // The -666 in slot 0 ends the voltage line, so the ordinary values of channel 1 behind
            // it are left out too. The current is in slot 2 and is printed as usual.
            log.records.push_back(
                medidaRecord(77, 0b00010011, { { -666, -666, -666 }, { 1, 1, 1 }, { 2, 2, 2 } }));
        },
        { { { -1, "Voltage" } },
            { { -1, "Current" }, { 0, "2 A" }, { 1, "2 A" }, { 2, "2 A" } } } },
    { "PowerFactorMarkerInACommaLocale",
        [](TestPrintLog& log) {
            log.log.instrument = Instrument::AnalyserLogStore;
            log.log.formats.decimalSeparator = ',';
            log.records.push_back(
                medidaRecord(49, 0b0011, { { 99.0002f, 0.0001f, 0 }, { 99, 0.002f, 0 } }));
            log.showAll(ChartPage::Power);
        },
        { { { -1, "PF" }, { 0, "--" }, { 1, "--" }, { 2, "--" }, { 3, "99" }, { 4, "0,002" },
            { 5, "0" } } } },
    { "CosPhiNeedsItsOwnMarker",
        [](TestPrintLog& log) {
            log.log.instrument = Instrument::AnalyserLogStore;
            log.records.push_back(
                medidaRecord(51, 0b0011, { { 99.01f, 0.01f, 0.01f }, { 99, 0, 0 } }));
            log.showAll(ChartPage::Power);
        },
        { { { -1, "Cos Phi" }, { 0, "--" }, { 1, "--" }, { 2, "--" }, { 3, "99" }, { 4, "0" },
            { 5, "0" } } } },
    { "CrestFactorMarker",
        [](TestPrintLog& log) {
            log.log.instrument = Instrument::AnalyserLogStore;
            log.log.formats.decimalSeparator = ',';
            // Voltage alone is counted, so there is no line for the current.
            log.counts[74] = { 1, 0 };
            log.records.push_back(medidaRecord(74, 0b0001, { { 327.67f, 327.67f, 327.67f } }));
        },
        { { { -1, "V Crest Factor" }, { 0, "--" }, { 1, "--" }, { 2, "--" } } } },
    { "DipOnACurrentChannelPastTheFlaggedChannels",
        [](TestPrintLog& log) {
            // Six channels take events, and the one used is the last of them. Its value stands
            // five groups of three past the first, at column 15.
            log.eventChannels = { true, true, true, true, true, true, false, false };
            log.records.push_back(dip(68, 5, 1.25 / 86400, 12.5f));
        },
        { { { -1, "Low Current" }, { 15, "12.5 A" } } }, true },
    // A voltage's under the heads of its group, whatever channels the events take; not where
    // the page leaves its group out.
    { "SwellUnderTheMaxOfItsChannelsGroup",
        [](TestPrintLog& log) {
            // Channel 2 keeps the third group's place although just two channels are flagged:
            // column 8 is 2 x 3 plus 2 for the maximum. Counting flagged channels would have given
            // 5. The duration of 26 hours isn't turned into days.
            log.eventChannels = { true, false, true, false, false, false, false, false };
            log.printFlags.duration = true;
            log.records.push_back(dip(80, 2, 26.0 / 24, 250));
        },
        { { { -1, "Swell" }, { -2, "26h. 0m. 0s. " }, { 8, "250 V" } } }, true },
    { "SwellPastAGroupLeftOut",
        [](TestPrintLog& log) {
            // With the second group off the page, the third moves up, and its maximum is column 3
            // + 2 = 5.
            log.printFlags.groups = { true, false, true, true, true };
            log.records.push_back(dip(80, 2, 0.001, 250));
        },
        { { { -1, "Swell" }, { 5, "250 V" } } }, true },
    { "SwellOfAGroupLeftOut",
        [](TestPrintLog& log) {
            // The channel's own group is off the page, so its value is dropped and not put under
            // another's head.
            log.printFlags.groups = { true, true, false, true, true };
            log.records.push_back(dip(80, 2, 0.001, 250));
        },
        { { { -1, "Swell" } } }, true },
    { "DipDurationWithoutHours",
        [](TestPrintLog& log) {
            log.printFlags.duration = true;
            // Under an hour the hours are left out and milliseconds appear. A dip's value stands
            // in the first column of its group, a swell's in the third.
            log.records.push_back(dip(68, 0, 1.25 / 86400, 180));
        },
        { { { -1, "Dip" }, { -2, "0m. 1s. 250ms. " }, { 0, "180 V" } } }, true },
    { "EventWithoutAKnownExtremePrintsNoNumber",
        [](TestPrintLog& log) {
            log.printFlags.duration = true;
            // An extreme of -1 for the dip or 0 for the swell counts as not known. The texts are
            // compared to the last blank, and the dip's duration ends with one where the swell's
            // doesn't.
            log.records.push_back(dip(68, 0, 1.25 / 86400, -1));
            log.records.push_back(dip(80, 0, 1.25 / 86400, 0));
        },
        { { { -1, "Dip" }, { -2, "0m. 1s. 250ms. " } },
            { { -1, "Swell" }, { -2, "0m. 1s. 250ms." } } },
        true },
    { "EventOfAnUnflaggedOrUnknownChannelPrintsNothing",
        [](TestPrintLog& log) {
            log.eventChannels[1] = false;
            // One channel is switched off and the other, 9, doesn't exist. Both records vanish
            // whole, without time or caption.
            log.records.push_back(dip(68, 1, 0.001, 180));
            log.records.push_back(dip(80, 9, 0.001, 180));
        },
        {} },
    // A recorder's log, its two inputs' events offered: its first input (stopping it
    // altogether, both inputs' zeros) and its second, the neutral to ground, which it records
    // as input 1.
    { "RecorderFirstInputInterruptionSixZeros",
        [](TestPrintLog& log) {
            log.log.instrument = Instrument::Recorder6250;
            log.eventChannels = { true, false, false, true, false, false, false, false };
            // First phase and neutral are checked, so their columns stand side by side as 0 to 2
            // and 3 to 5.
            log.printFlags.groups = { true, false, false, true, false };
            RecordPtr r = MakeRecord(73);
            static_cast<Interrupcion&>(*r).channel = 0;
            log.records.push_back(std::move(r));
        },
        { { { -1, "Interruption" }, { 0, "0" }, { 1, "0" }, { 2, "0" }, { 3, "0" }, { 4, "0" },
            { 5, "0" } } } },
    { "RecorderSecondInputInterruptionUnderTheNeutral",
        [](TestPrintLog& log) {
            log.log.instrument = Instrument::Recorder6250;
            log.eventChannels = { true, false, false, true, false, false, false, false };
            log.printFlags.groups = { true, false, false, true, false };
            RecordPtr r = MakeRecord(73);
            // Input 1 is shown under the neutral, the second group on this page, and not under the
            // second phase.
            static_cast<Interrupcion&>(*r).channel = 1;
            log.records.push_back(std::move(r));
        },
        { { { -1, "Interruption" }, { 3, "0" }, { 4, "0" }, { 5, "0" } } } },
    { "UnbalancePowerScaledAtTheTotal",
        [](TestPrintLog& log) {
            log.records.push_back(singleRecord(13, 12500, 12500, 12500));
            // Whether the values are printed hangs on a chart of one page, while their exponent is
            // found under another: 12500 becomes 12.5 kVA.
            log.shown[{ ChartPage::VoltsAmps, 6 }] = true;
            log.exponents[{ ChartPage::Power, 1, 3 }] = 3;
        },
        { { { -1, "Unbalance Power" }, { 12, "12.5 kVA" }, { 13, "12.5 kVA" },
            { 14, "12.5 kVA" } } } },
    { "IeeeUnbalancePowerRawWithoutCharts",
        [](TestPrintLog& log) { log.records.push_back(singleRecord(142, 1, 12.5f, 2)); },
        { { { -1, "" } } } },
    { "AccumulatedCostsAtTheTotalWithoutTheTotalBox",
        [](TestPrintLog& log) {
            log.log.currency = "EUR";
            // The total's box is off, but the costs are printed all the same, right behind the two
            // checked groups.
            groups(log, { true, false, true, false, false });
            log.records.push_back(medidaRecord(60, 0b1000, { { 1, 12.5f, 2 } }));
            log.shown[{ ChartPage::Power, 0 }] = true;
        },
        { { { -1, "Accumulated Costs Active" }, { 6, "1 EUR/h" }, { 7, "12.5 EUR/h" },
            { 8, "2 EUR/h" } } } },
    { "LoadUnbalanceNeverDivided",
        [](TestPrintLog& log) {
            // 1234567.5 keeps its full length in watts, and 0.0004 rounds to a plain "0".
            log.records.push_back(medidaRecord(20, 0b1000, { { 1234567.5f, 0.0004f, 1 } }));
            log.shown[{ ChartPage::Power, 0 }] = true;
        },
        { { { -1, "Active Load Unbalance" }, { 12, "1234567.5 W" }, { 13, "0 W" },
            { 14, "1 W" } } } },
    { "WaveEventTimeAndCaptionOnly",
        [](TestPrintLog& log) { log.records.push_back(MakeRecord(95)); }, { { { -1, "Dip" } } } },
    { "NoMeasurementsWithTheirDuration",
        [](TestPrintLog& log) {
            log.printFlags.duration = true;
            RecordPtr r = MakeRecord(106);
            // Hours go on past 24 here as well: 25h and not one day and an hour.
            static_cast<Interrupcion&>(*r).duration = 25.0 / 24;
            log.records.push_back(std::move(r));
        },
        { { { -1, "No Measurements" }, { -2, "25h. 0m. 0s. " } } } },
    { "MainsSignalingKeepsAGroupForAShownChart",
        [](TestPrintLog& log) {
            log.log.currency.clear();
            log.shown[{ ChartPage::MainsSignaling, 0 }] = true;
            log.shown[{ ChartPage::MainsSignaling, 3 }] = true;
            log.records.push_back(medidaRecord(111, 0b1000, { { 1, 1, 1 } }));
        },
        { { { -1, "M Signaling  2V3s" }, { 12, "1 V" }, { 13, "1 V" }, { 14, "1 V" } } } },
    { "OutputsAvgOnly",
        [](TestPrintLog& log) {
            // The zeros around each average are not printed; the averages stand in columns 1 and
            // 4.
            log.records.push_back(medidaRecord(145, 0b0011, { { 0, 230, 0 }, { 0, 231, 0 } }));
        },
        { { { -1, "V Out" }, { 1, "230 V" }, { 4, "231 V" } } } },
    { "PowerInputAtTheTotalWhateverTheBoxes",
        [](TestPrintLog& log) {
            // As with the costs, the total follows the two checked groups although its own box is
            // off.
            groups(log, { true, true, false, false, false });
            log.records.push_back(medidaRecord(148, 0b1000, { { 1, 2, 3 } }));
            log.shown[{ ChartPage::Power, 3 }] = true;
        },
        { { { -1, "" }, { 6, "1 W" }, { 7, "2 W" }, { 8, "3 W" } } } },
};

INSTANTIATE_TEST_SUITE_P(Kinds, PrintedKinds, testing::ValuesIn(kPrintedKindCases),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(PrintedKinds, BadTagsPrintNothing)
{
    TestPrintLog log;
    RecordingCanvas canvas;
    // The page is put together by hand, without PrintSpreadsheet, so that no header is drawn and
    // the starting height, 100, is known.
    sheet::PrintPage page { log, canvas, log.printFlags, sheet::ChoosePrintColumns(4200, {}), L,
        100, {}, std::nullopt, 8 };
    // A bare record with no kind's fields: code that cast it by its tag would read what isn't
    // there.
    Base odd;
    odd.kindTag = 200;
    sheet::PrintRecordLines(page, odd);
    odd.kindTag = 150;
    sheet::PrintRecordLines(page, odd);
    EXPECT_TRUE(canvas.texts.empty());
    // Nothing printed must also mean no height used, or blank lines would appear on the page.
    EXPECT_EQ(page.y, 100);
}

// A German reader read "0m. 2s. 214ms." in the grid and on paper.
TEST(PrintDurations, ReadInTheReadersLanguage)
{
    // The object isn't passed to any call, so its mere existence sets the language. The next test
    // expects English again, so the effect must end with it.
    const ProgramGerman german;
    const double minutes = (2 * 60 + 3.004) / 86400;
    const double hours = (1 + 2 / 60.0 + 3 / 3600.0) / 24;
    const double days = 26.0 / 24;
    // A dip's text ends with a blank below an hour and without one above, while the interruption's
    // has none in either case.
    EXPECT_EQ(sheet::DipDurationText(minutes), "2 min 3 s 4 ms ");
    EXPECT_EQ(sheet::DipDurationText(hours), "1 h 2 min 3 s 0 ms");
    EXPECT_EQ(sheet::InterruptionDurationText(minutes), "2 min 3 s 4 ms");
    EXPECT_EQ(sheet::InterruptionDurationText(hours), "1 h 2 min 3 s 0 ms");
    // Interruptions count days and then leave out the milliseconds. The printout's own text for
    // the same time, at the end of this test, stays at 26 hours.
    EXPECT_EQ(sheet::InterruptionDurationText(days), "1 d 2 h 0 min 0 s");
    // The suffix passed in appears in English texts, but the German one has its own unit.
    EXPECT_EQ(sheet::PrintDurationText(minutes, "ms."), "2 min 3 s 4 ms");
    EXPECT_EQ(sheet::PrintDurationText(days, "ms."), "26 h 0 min 0 s ");
}

TEST(PrintDurations, TotalHoursOrMilliseconds)
{
    // From one hour on the milliseconds and the suffix are dropped, and the seconds are cut: 3.5
    // becomes 3.
    EXPECT_EQ(sheet::PrintDurationText((2 + 5 / 60.0 + 3.5 / 3600) / 24, "ms. "), "2h. 5m. 3s. ");
    // Below an hour the suffix is added as given, so a blank at its end is up to the caller.
    EXPECT_EQ(sheet::PrintDurationText((2 * 60 + 3.004) / 86400, "ms."), "2m. 3s. 4ms.");
    EXPECT_EQ(sheet::PrintDurationText((1 + 2 / 60.0 + 3 / 3600.0) / 24, "ms."), "1h. 2m. 3s. ");
}

} // namespace
