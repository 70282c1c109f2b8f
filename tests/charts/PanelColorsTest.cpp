/*
 * Checks how a page's panel colours are filled from the shared main colour table, how page numbers
 * map to panels and chart counts, and how a panel works with its host. The colour tests run the
 * fill on tables of recognisable numbers, so a result shows which source it came from. The last
 * test drives the same fill through a real panel, with a stub host that supplies the table and
 * defaults and counts the callbacks.
 */
#include "charts/PanelColors.h"
#include "charts/GraficosPanel.h"
#include "charts/PanelPages.h"

#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>

namespace {

using charts::kColorNeverSet;

// Each source has its own number range: main entry n holds 1000 + n, the default for entry n is
// 5000 + n, and -7 marks a panel entry the fill never wrote.
struct Tables {
    std::array<std::uint32_t, charts::kColorTableSize> main {};
    std::array<std::int32_t, charts::kPanelColorCount> panel {};

    Tables()
    {
        for (int i = 0; i < charts::kColorTableSize; ++i)
            main[i] = 1000u + i;
        panel.fill(-7);
    }
    void fill(int page)
    {
        charts::fillPanelColors(page, panel, main, [](int entry) { return 5000u + entry; });
    }
};

struct ColorCase {
    // Negative pages are allowed, to check that an unknown page yields 0.
    int page;
    int panelEntry;
    int expected; // main table entry, or -1 for 0
};

class PanelColorTable : public ::testing::TestWithParam<ColorCase> { };

TEST_P(PanelColorTable, TakesThePagesEntriesOfTheMainTable)
{
    Tables t;
    t.fill(GetParam().page);
    // An unmapped entry must be written as 0; one left alone would still read -7 and fail.
    const int expected = GetParam().expected < 0 ? 0 : 1000 + GetParam().expected;
    EXPECT_EQ(t.panel[GetParam().panelEntry], expected)
        << "page " << GetParam().page << " entry " << GetParam().panelEntry;
}

// The mapping is not one plain offset per page: on page 8, panel entries 20 and 21 take main
// entries 119 and 126, and page 16 has holes such as entry 1.
INSTANTIATE_TEST_SUITE_P(Pages, PanelColorTable,
    ::testing::Values(ColorCase { 2, 0, 0 }, ColorCase { 2, 14, 14 }, ColorCase { 2, 15, -1 },
        ColorCase { 7, 0, 15 }, ColorCase { 7, 53, 68 }, ColorCase { 8, 20, 119 },
        ColorCase { 8, 21, 126 }, ColorCase { 8, 29, 134 }, ColorCase { 8, 30, -1 },
        ColorCase { 9, 29, 167 }, ColorCase { 10, 14, 98 }, ColorCase { 11, 17, 185 },
        ColorCase { 12, 0, 69 }, ColorCase { 14, 11, 197 }, ColorCase { 5, 2, 200 },
        ColorCase { 16, 0, 209 }, ColorCase { 16, 3, 210 }, ColorCase { 16, 21, 216 },
        ColorCase { 16, 1, -1 }, ColorCase { 17, 2, 219 }, ColorCase { 20, 21, 227 },
        ColorCase { 6, 0, 201 }, ColorCase { 6, 3, -1 }, ColorCase { 0, 0, -1 },
        ColorCase { 19, 5, -1 }, ColorCase { -1, 0, -1 }));

TEST(PanelColors, TransientsPageKeepsEntriesOneAndTwo)
{
    Tables t;
    t.fill(6);
    EXPECT_EQ(t.panel[1], -7);
    EXPECT_EQ(t.panel[2], -7);
}

TEST(PanelColors, UnsetEntriesTakeTheDialogDefaultInBothTables)
{
    Tables t;
    t.main[3] = kColorNeverSet;
    // Main entry 127 belongs to page 8, not page 2, so it must stay unset until the second fill.
    t.main[127] = kColorNeverSet;
    t.fill(2);
    EXPECT_EQ(t.panel[3], 5003);
    EXPECT_EQ(t.main[3], 5003);
    EXPECT_EQ(t.main[127], kColorNeverSet) << "not an entry of this page";
    t.fill(8);
    EXPECT_EQ(t.panel[22], 5127);
    EXPECT_EQ(t.main[127], 5127);
}

TEST(PanelPages, MapsPagesToPanels)
{
    // Indexed by page; -1 means no panel. Page 6, for example, maps to panel 9.
    const int expected[21] = { -1, -1, 0, -1, -1, 4, 9, 7, 1, 12, 5, 13, 2, -1, 6, 3, 10, 8, -1, 11,
        14 };
    for (int page = 0; page < 21; ++page)
        EXPECT_EQ(charts::panelOfPage(page), expected[page]) << page;
    EXPECT_EQ(charts::panelOfPage(LogPage::Count), -1);
    EXPECT_EQ(charts::panelOfPage(-1), -1);
    EXPECT_EQ(charts::chartsOfPage(2), 8);
    EXPECT_EQ(charts::chartsOfPage(19), 4);
    EXPECT_EQ(charts::chartsOfPage(16), 1);
    EXPECT_EQ(charts::chartsOfPage(13), 0);
}

class ColourHost : public charts::PanelHost {
public:
    QWidget voltsAmps;
    std::array<std::uint32_t, charts::kColorTableSize> table {};
    QMenu menu;
    int refreshes = 0;
    int cursorsOn = 0;

    int pageOfSheet(const QWidget* sheet) const override { return sheet == &voltsAmps ? 2 : -1; }
    std::span<std::uint32_t, charts::kColorTableSize> colorTable() override { return table; }
    std::uint32_t defaultColor(int entry) const override { return 0x10000 + entry; }
    QMenu* chartPopupMenu() const override { return const_cast<QMenu*>(&menu); }
    void refreshActiveLog() override { ++refreshes; }
    void switchCursorsOn() override { ++cursorsOn; }
};

TEST(GraficosPanelHost, CreatingAChartFillsThePageColoursAndRepaintRunsThePendingRefreshOnce)
{
    ColourHost host;
    host.table.fill(kColorNeverSet);
    host.table[1] = 0x00FF00;
    {
        charts::GraficosPanel panel;
        panel.Host = &host;
        panel.Creado[0] = panel.Visible[0] = true;
        panel.CrearGrafico(0, &host.voltsAmps);
        EXPECT_EQ(panel.Colores[0], 0x10000);
        // Entry 1 was set beforehand, so it keeps its colour while entry 0 takes the host's
        // default.
        EXPECT_EQ(panel.Colores[1], 0x00FF00);
        EXPECT_EQ(panel.Colores[15], 0);
        EXPECT_EQ(host.table[0], 0x10000);
        EXPECT_EQ(panel.Graficos[0]->contextMenuPolicy(), Qt::CustomContextMenu);

        panel.RefrescoPendiente = true;
        panel.Repintar();
        // The first repaint clears the pending flag, so this one must leave both counters at 1.
        panel.Repintar();
        EXPECT_EQ(host.refreshes, 1);
        EXPECT_EQ(host.cursorsOn, 1);
        EXPECT_FALSE(panel.RefrescoPendiente);
    }
}

} // namespace
