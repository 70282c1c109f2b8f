#include "logview/PageTable.h"
#include "logview/RecordSurvey.h"
#include "model/KindFacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Every slot a page takes (series group, menu position) is taken by exactly
// one page, so a new row can neither share nor leave a gap in the window's arrays.
TEST(PageTable, SlotsArePerPageAndWithoutGaps)
{
    struct Slot {
        const char* name;
        int PageInfo::*member;
        int count;
    };
    for (const Slot& slot : { Slot { "series group", &PageInfo::seriesGroup, SeriesGroupCount },
             Slot { "menu position", &PageInfo::menuPosition, PageMenuItemCount } }) {
        std::multiset<int> taken;
        for (const PageInfo& page : Pages)
            if (page.*slot.member >= 0)
                taken.insert(page.*slot.member);
        ASSERT_EQ(int(taken.size()), slot.count) << slot.name;
        for (int i = 0; i < slot.count; ++i)
            EXPECT_EQ(taken.count(i), 1u) << slot.name << " " << i;
    }
}

TEST(PageTable, RowsAgreeWithThemselves)
{
    std::set<std::string> controlNames;
    std::set<std::string> sheets;
    for (int p = 0; p < LogPage::Count; ++p) {
        const PageInfo& page = Pages[std::size_t(p)];
        SCOPED_TRACE(page.sheetName);
        EXPECT_TRUE(sheets.insert(page.sheetName).second);
        EXPECT_EQ(page.menuItem != nullptr, page.menuPosition >= 0);
        EXPECT_EQ(page.menuItem != nullptr, page.menuCaption != nullptr);
        // Charts and drawing them at the first showing need the page's panel.
        if (page.panel < 0) {
            EXPECT_EQ(page.charts, 0);
            EXPECT_NE(page.drawing, PageDrawing::FirstShowing);
        }
        EXPECT_LT(page.panel, PanelCount);
        EXPECT_FALSE(page.restoresSeries && page.seriesGroup < 0);
        // The program finds controls by their names: one name, one control.
        for (const PageControlSpec& control : ControlsOf(p))
            EXPECT_TRUE(controlNames.insert(control.name).second) << control.name;
    }
    for (int page : PageMenuOrder)
        EXPECT_NE(Pages[std::size_t(page)].menuItem, nullptr);
}

// A new page row that says nothing about drawing must not stay blank until the time window
// changes: it is drawn at its first showing.
TEST(PageTable, ARowThatSaysNothingIsDrawnAtItsFirstShowing)
{
    constexpr PageInfo row { .sheetName = "HojaNew", .caption = "New", .panel = 0, .charts = 1 };
    EXPECT_EQ(row.drawing, PageDrawing::FirstShowing);
}

// The window's arrays are as long as the table needs: every panel a page or a kind's chart
// marks names has its place, and none is left over.
TEST(PageTable, PanelsAreThoseThePagesAndKindsName)
{
    int highest = -1;
    for (const PageInfo& page : Pages)
        highest = std::max(highest, page.panel);
    EXPECT_EQ(PanelCount, highest + 1);
    for (int tag = 0; tag < 256; ++tag) {
        const SurveyRule& r = FactsOf(static_cast<std::uint8_t>(tag)).survey;
        EXPECT_LT(r.chartPanel, PanelCount) << tag;
        EXPECT_LT(r.expPanel, PanelCount) << tag;
    }
}

} // namespace
