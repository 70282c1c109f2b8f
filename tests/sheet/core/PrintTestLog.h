/*
 * Both ends of a printout are replaced here by plain objects: one class answers the printout's
 * questions from public fields that a test fills beforehand, the other stores what is drawn
 * instead of drawing it. The canvas keeps a current page and font size, and each text is stamped
 * with both as it arrives, so the order of newPage, setFontSize and textOut calls shows in the
 * result. Nothing is reset between printouts, so a canvas used twice goes on adding to the same
 * lists.
 */
#pragma once
// A log window and a canvas with fixed metrics for the spreadsheet printout's tests: every
// text lands in a list with its page, position and font size.
#include "SheetTestLog.h"
#include "sheet/core/SheetCanvas.h"
#include "sheet/core/SheetPrintLog.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace sheettest {

// Pages count from 0, and the first one needs no newPage call, so a finished canvas has begun page
// + 1 pages.
class RecordingCanvas : public sheet::SheetCanvas {
public:
    struct Text {
        int page, x, y, fontSize;
        std::string text;
    };
    // Independent of the font size, so tests can work out heights by hand: ten lines take 400
    // units at any size.
    static constexpr int LineHeight = 40;

    int width = 4200;
    int height = 3175;
    int page = 0;
    int fontSize = 10;
    std::vector<Text> texts;
    std::vector<std::tuple<int, int, int, int>> lines;
    std::vector<int> headers; // page of each landscape header

    int pageWidth() const override { return width; }
    int pageHeight() const override { return height; }
    void newPage() override { ++page; }
    // The fraction is cut, not rounded: 7.5 points is recorded as 7.
    void setFontSize(double points) override { fontSize = int(points); }
    int textHeight(std::string_view) const override { return LineHeight; }
    void textOut(int x, int y, std::string_view text) override
    {
        texts.push_back({ page, x, y, fontSize, std::string(text) });
    }
    void setPenWidth(int) override { }
    void line(int x1, int y1, int x2, int y2) override { lines.emplace_back(x1, y1, x2, y2); }
    void landscapeHeader(std::string_view, std::string_view) override { headers.push_back(page); }

    // The texts at one height of one page, by x.
    std::map<int, std::string> row(int onPage, int y) const
    {
        // Keyed by x, so the cells come out from left to right whatever order they were drawn in,
        // and of two texts at the same place the later one wins. A text drawn empty still makes an
        // entry.
        std::map<int, std::string> cells;
        for (const Text& t : texts)
            if (t.page == onPage && t.y == y)
                cells[t.x] = t.text;
        return cells;
    }
};

// Lookups that find no entry answer with false, 0 or an empty string, so a test names just the
// charts, exponents and counts it cares about. Charts start hidden, while the groups and event
// channels start switched on.
class TestPrintLog : public sheet::SheetPrintLog {
public:
    sheet::SheetLog log = logOf(Instrument::Logger6280);
    std::vector<RecordPtr> records;
    // In days, like the record times, and wide enough that tests which leave it alone print all
    // their records.
    double start = 0, end = 1e9;
    // The duration column first, then the five value groups.
    sheet::PrintFlags printFlags { false, { true, true, true, true, true } };
    std::map<int, std::string> heads;
    std::map<std::pair<sheet::ChartPage, int>, bool> shown;
    std::map<int, bool> created;
    // Keyed by page, block and chart, in the order exponent() takes them.
    std::map<std::tuple<sheet::ChartPage, int, int>, int> exponents;
    std::array<bool, 8> eventChannels { true, true, true, true, true, true, true, true };
    std::map<std::uint8_t, std::pair<std::size_t, std::size_t>> counts; // voltage, current

    const sheet::SheetLog& settings() const override { return log; }
    std::size_t recordCount() const override { return records.size(); }
    // at() throws on an index past the end, so a printout that reads too far fails the test
    // instead of reading stray memory.
    const Base& record(std::size_t index) const override { return *records.at(index); }
    double rangeStart() const override { return start; }
    double rangeEnd() const override { return end; }
    sheet::PrintFlags flags() const override { return printFlags; }
    std::string gridHead(int column) const override
    {
        const auto it = heads.find(column);
        return it == heads.end() ? std::string() : it->second;
    }
    std::string controlCaption(std::string_view name) const override
    {
        return name == "CheckPF" ? "PF" : name == "CheckDPF" ? "DPF" : "";
    }
    std::string windowCaption() const override { return "log.wzd"; }
    bool chartShown(sheet::ChartPage page, int chart) const override
    {
        const auto it = shown.find({ page, chart });
        return it != shown.end() && it->second;
    }
    bool chartCreated(int chart) const override
    {
        // operator[] would insert a missing chart and can't be called in a const method, hence
        // count() before at().
        return created.count(chart) && created.at(chart);
    }
    int exponent(sheet::ChartPage page, int block, int chart) const override
    {
        const auto it = exponents.find({ page, block, chart });
        return it == exponents.end() ? 0 : it->second;
    }
    bool eventChannel(int channel) const override
    {
        // The range is tested before the array is indexed, so channel 9 answers false.
        return channel >= 0 && channel < 8 && eventChannels[std::size_t(channel)];
    }
    std::size_t voltageRecords(std::uint8_t kind) const override
    {
        return counts.count(kind) ? counts.at(kind).first : 0;
    }
    std::size_t currentRecords(std::uint8_t kind) const override
    {
        return counts.count(kind) ? counts.at(kind).second : 0;
    }

    void showAll(sheet::ChartPage page)
    {
        // Charts 0 to 7 of this one page; other pages keep their state.
        for (int c = 0; c < 8; ++c)
            shown[{ page, c }] = true;
    }
};

} // namespace sheettest
