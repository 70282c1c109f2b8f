/*
 * Checks the colour dialogs of the log pages and the colours they share with the log windows.
 * Colours live in a table of slots for the whole program and in the entries of each window's
 * panel. A dialog model takes its colours from the panel with show, which also enables the rows
 * whose records the log holds; setColor and resetToDefaults change them, and commit writes them to
 * the table and, if there is one, the panel. The later tests cover the way from the table to the
 * panels and the agreement between the page descriptions and the slots.
 */
#include "prefs/core/ColorDialogModel.h"
#include "logview/PageTable.h"
#include "prefs/core/WindowColors.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

using prefs::Bgr;
using prefs::kUnsetColor;

// A log window that holds records of the given counters (and lists, by source).
class FakePresence : public prefs::ColorPresence {
public:
    FakePresence(std::initializer_list<Counter> counters,
        std::initializer_list<prefs::PresenceSource> sources = {})
        : counters_(counters), sources_(sources)
    {
    }
    // For a source other than Counter the test's counter is ignored; it is enough that the source
    // was listed.
    bool has(const prefs::PresenceTest& t) const override
    {
        return t.source == prefs::PresenceSource::Counter ? counters_.count(t.counter) != 0
                                                          : sources_.count(t.source) != 0;
    }

private:
    std::set<Counter> counters_;
    std::set<prefs::PresenceSource> sources_;
};

// The two stores a dialog works on: the slot table and the panel entries of one log window.
struct Window {
    std::array<Bgr, prefs::kColorSlotCount> table {};
    std::array<std::int32_t, prefs::kPanelEntryCount> panel {};

    Window()
    {
        // Every cell gets a value of its own, 0x00100000 plus the slot here and 0x200000 plus the
        // entry below, so a check can tell from a colour which store and cell it came from.
        for (int s = 0; s < prefs::kColorSlotCount; ++s)
            table[std::size_t(s)] = 0x00100000u + Bgr(s);
        for (int e = 0; e < prefs::kPanelEntryCount; ++e)
            panel[std::size_t(e)] = 0x200000 + e;
    }
};

const prefs::ColorDialogSpec& dialog(int page)
{
    const prefs::ColorDialogSpec* spec = prefs::colorDialogForPage(page);
    EXPECT_NE(spec, nullptr);
    return *spec;
}

std::vector<bool> enabledRows(const prefs::ColorDialogModel& m)
{
    std::vector<bool> rows;
    for (std::size_t r = 0; r < m.spec().rows.size(); ++r)
        rows.push_back(m.rowEnabled(int(r)));
    return rows;
}

struct PresenceCase {
    const char* name;
    int page;
    FakePresence presence;
    // One flag per dialog row, in row order; the lengths are compared too, so an added row needs a
    // flag here.
    std::vector<bool> enabled;
};

TEST(ColorDialogPresence, RowsFollowTheRecordsOfTheActiveLog)
{
    // Similar quantities must not enable each other's rows: CountPF_Pos lights only row 5 of the
    // power page. Different counters may still share a row, as phase-to-phase voltage alone
    // enables row 0 of the volts page, which phase-to-neutral voltage also does in a later test.
    const PresenceCase cases[] = {
        { "PF_Pos enables DPF, not Power Factor", LogPage::Power, { CountPF_Pos },
            { false, false, false, false, false, true, false, false, false, false } },
        { "IEEE harmonic power", LogPage::Power, { CountHarmDist_IEEE },
            { false, false, false, false, false, false, false, true, false, false } },
        { "kind 25 without 27", LogPage::PowerUnbalance, { CountInducLoadUnbalancePhase },
            { false, false, false, false, false, true, false, false, false, false } },
        { "only kind 91", LogPage::EnergyLosses, { CountCurrencyCostTotal },
            { false, false, false, false, false, true } },
        { "phase-to-phase voltage only", LogPage::VoltsAmps, { CountRMSVoltPhPh },
            { true, false, false, false, false } },
        { "crest factor on current channels", LogPage::VoltsAmps, { CountMedidaCrestFactorA },
            { false, false, true, false, false } },
        { "wave events", LogPage::WaveEvent, { {}, { prefs::PresenceSource::WaveEvents } },
            std::vector<bool>(8, true) },
        { "waveforms need waveform records", LogPage::Waveform, { CountTransitorio },
            std::vector<bool>(8, false) },
        { "profiles", LogPage::EventProf, { {}, { prefs::PresenceSource::Profiles } }, { true } },
        { "inrush", LogPage::Inrush, { {}, { prefs::PresenceSource::InrushRecords } }, { true } },
    };
    for (const PresenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        prefs::ColorDialogModel m(dialog(c.page));
        m.show(c.presence, w.panel);
        EXPECT_EQ(enabledRows(m), c.enabled);
        for (std::size_t r = 0; r < c.enabled.size(); ++r) {
            const prefs::ColorButtonSpec& b = m.spec().rows[r].buttons.front();
            // An enabled row shows the panel entry its first button names in shownEntry, not the
            // table's slot; a disabled row shows the unset marker.
            EXPECT_EQ(m.color(int(r), 0),
                c.enabled[r] ? Bgr(w.panel[std::size_t(b.shownEntry)]) : kUnsetColor);
        }
    }
}

TEST(ColorDialogDefault, ResetsPresentRowsOrEveryRowWhereTheDialogSaysSo)
{
    Window w;
    // Power unbalance: only the present row returns to its defaults.
    prefs::ColorDialogModel unbalance(dialog(LogPage::PowerUnbalance));
    unbalance.show(FakePresence { CountInducLoadUnbalancePhase }, w.panel);
    unbalance.resetToDefaults();
    EXPECT_EQ(unbalance.color(5, 0), prefs::kFuchsia);
    EXPECT_EQ(unbalance.color(5, 2), prefs::kNavy);
    // Row 7 has no records, so the reset passes it by and the marker from show remains.
    EXPECT_EQ(unbalance.color(7, 0), kUnsetColor);

    // Wave events: Default sets the buttons of absent rows too, and OK stores them.
    prefs::ColorDialogModel waveEvent(dialog(LogPage::WaveEvent));
    // Nothing is present, so show loads no colours and those checked below can only be defaults.
    waveEvent.show(FakePresence {}, w.panel);
    waveEvent.resetToDefaults();
    waveEvent.commit(w.table, w.panel);
    const Bgr channels[] = { prefs::kBlack, prefs::kRed, prefs::kGray, prefs::kBlue, prefs::kBlack,
        prefs::kRed, prefs::kGray, prefs::kBlue };
    // Channel n uses slot 220 + n but panel entry 3n, so the last one, n = 7, is slot 227 and
    // entry 21.
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(w.table[std::size_t(220 + n)], channels[n]);
        EXPECT_EQ(Bgr(w.panel[std::size_t(3 * n)]), channels[n]);
    }

    // Energy: forward and reverse energy get black and fuchsia, never the unset marker.
    prefs::ColorDialogModel energy(dialog(LogPage::Energy));
    energy.show(FakePresence { CountEForward, CountEReverse }, w.panel);
    energy.resetToDefaults();
    energy.commit(w.table, w.panel);
    // Each energy direction owns three slots that take one default: 93 to 95 forward, 96 to 98
    // reverse.
    for (int s = 93; s <= 95; ++s)
        EXPECT_EQ(w.table[std::size_t(s)], prefs::kBlack);
    for (int s = 96; s <= 98; ++s)
        EXPECT_EQ(w.table[std::size_t(s)], prefs::kFuchsia);
}

TEST(ColorDialogOk, StoresPresentRowsAndKeepsTheColoursOfAbsentOnes)
{
    Window w;
    // A fresh Window holds the same starting values, so it serves as the state before the dialog.
    const Window before;
    prefs::ColorDialogModel m(dialog(LogPage::VoltsAmps));
    m.show(FakePresence { CountRMSVoltPhN }, w.panel);
    // Row 0, button 1 is slot 1 and entry 1 on this page.
    m.setColor(0, 1, 0x00123456u);
    m.commit(w.table, w.panel);
    EXPECT_EQ(w.table[1], 0x00123456u);
    EXPECT_EQ(w.panel[1], 0x123456);
    // OK writes every button of a present row, changed or not: slot 0 started as 0x00100000, the
    // dialog showed entry 0 with 0x200000, and that value now replaces the slot's own.
    EXPECT_EQ(w.table[0], Bgr(before.panel[0])) << "shown from the panel, stored back";
    // These are the slots and entries of the four absent rows, three each.
    for (int s = 3; s <= 14; ++s) {
        EXPECT_EQ(w.table[std::size_t(s)], before.table[std::size_t(s)]) << s;
        EXPECT_EQ(w.panel[std::size_t(s)], before.panel[std::size_t(s)]) << s;
    }

    // Without a log window only the table changes.
    Window bare;
    // show is never called here, yet the reset reaches row 4, whose first slot is 12. Passing
    // nullopt for the panel makes commit write the table alone.
    prefs::ColorDialogModel start(dialog(LogPage::VoltsAmps));
    start.resetToDefaults();
    start.commit(bare.table, std::nullopt);
    EXPECT_EQ(bare.table[12], prefs::kOlive);
}

TEST(ColorDialogOk, OneButtonColoursEveryTripleSlotOfItsQuantity)
{
    Window w;
    prefs::ColorDialogModel flicker(dialog(LogPage::Flicker));
    flicker.show(FakePresence { CountPst, CountDVV }, w.panel);
    // One button stands for a whole triple: its colour goes to slots 69 to 71, but on this page
    // only entry 1 of the panel follows.
    flicker.setColor(0, 1, 0x00ABCDEFu);
    flicker.commit(w.table, w.panel);
    for (int s = 69; s <= 71; ++s)
        EXPECT_EQ(w.table[std::size_t(s)], 0x00ABCDEFu);
    EXPECT_EQ(w.panel[1], 0xABCDEF);
    EXPECT_EQ(w.panel[0], Window().panel[0]) << "the hidden Max keeps its entry";
    EXPECT_EQ(w.table[72], Window().table[72]) << "absent Plt untouched";

    prefs::ColorDialogModel energy(dialog(LogPage::Energy));
    energy.show(FakePresence { CountEReactiva }, w.panel);
    // The button takes its colour from entry 5, the last of its triple, although commit writes
    // entries 3 to 5 alike.
    EXPECT_EQ(energy.color(1, 0), Bgr(w.panel[5])) << "shows the Min entry";
    energy.setColor(1, 0, 0x00000111u);
    energy.commit(w.table, w.panel);
    for (int s = 87; s <= 89; ++s)
        EXPECT_EQ(w.table[std::size_t(s)], 0x00000111u);
    for (int e = 3; e <= 5; ++e)
        EXPECT_EQ(w.panel[std::size_t(e)], 0x111);
}

TEST(ColorDialogLayout, FrequencyUnbalanceRowsFollowToleranceAndModulation)
{
    Window w;
    prefs::ColorDialogModel m(dialog(LogPage::FreqUnbal));
    m.show(FakePresence { CountVoltTol, CountVoltMod, CountUnbalanceVn }, w.panel);
    // With tolerance and modulation both recorded, rows 2 to 11 give way to 14, 16, 15 and 17, in
    // that order, and 12 and 13 come last. The order is part of the layout, so the list must not
    // be sorted.
    EXPECT_EQ(m.visibleRows(), (std::vector<int> { 0, 1, 14, 16, 15, 17, 12, 13 }));
    EXPECT_TRUE(m.rowEnabled(2)) << "present though out of view";
    // Being out of view does not exempt a row: the reset follows presence, so row 2 gets its
    // default as well.
    m.resetToDefaults();
    EXPECT_EQ(m.color(2, 0), prefs::kPurple);

    // A second show on the same model replaces the layout; without modulation the plain rows 0 to
    // 11 return.
    m.show(FakePresence { CountVoltTol }, w.panel);
    EXPECT_EQ(m.visibleRows(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
}

TEST(WindowColors, RefreshCopiesOnlyTheRunsAndResolvesUnsetSlots)
{
    std::array<Bgr, prefs::kColorSlotCount> table {};
    // Only slots 99 and 210 get real colours, so the checks can tell a colour that was copied from
    // a default that was filled in.
    table.fill(kUnsetColor);
    table[99] = 0x00000042u;
    table[210] = 0x00000077u;
    std::array<std::array<std::int32_t, prefs::kPanelEntryCount>, LogPage::Count> panels {};
    // An entry still at -7 afterwards was not written by the refresh.
    for (auto& panel : panels)
        panel.fill(-7);
    const auto panelOf = [&panels](int page) -> std::optional<prefs::PanelEntrySpan> {
        return prefs::PanelEntrySpan(panels[std::size_t(page)]);
    };
    prefs::assignWindowColors(table, panelOf);

    // A first run: every slot of a run holds its default afterwards.
    for (const prefs::WindowColorRun& run : prefs::windowColorRuns())
        for (int slot = run.firstSlot; slot <= run.lastSlot; ++slot)
            EXPECT_NE(table[std::size_t(slot)], kUnsetColor) << slot;
    EXPECT_EQ(table[100], prefs::kBlack) << "resolved and written back";
    EXPECT_EQ(table[99], 0x00000042u);
    // Slot 99 feeds entry 0 of the power page.
    EXPECT_EQ(panels[LogPage::Power][0], 0x42);
    EXPECT_EQ(panels[LogPage::Power][21], -7) << "harmonic power is not a run";
    EXPECT_EQ(table[120], kUnsetColor);
    EXPECT_EQ(panels[LogPage::EnergyLosses][17], -7) << "left to its own dialog";
    EXPECT_EQ(panels[LogPage::PowerUnbalance][0], -7);
    EXPECT_EQ(panels[LogPage::Waveform][3], 0x77) << "one channel every third entry";
    EXPECT_EQ(panels[LogPage::Waveform][1], -7);
    EXPECT_EQ(panels[LogPage::Waveform][4], -7);
    // Slot 227 was unset, so the panel must receive the default that the refresh wrote back to the
    // table, not the marker.
    EXPECT_EQ(panels[LogPage::WaveEvent][21], std::int32_t(table[227]));
    EXPECT_EQ(panels[LogPage::Transients][1], -7) << "channels 2-8 feed no entry";
    // Slots outside the runs keep the marker in the table; their defaults appear only when a
    // colour is read, as below.
    EXPECT_EQ(table[202], kUnsetColor);
    EXPECT_EQ(table[135], kUnsetColor) << "pollution belongs to no page entry";
    EXPECT_EQ(table[81], kUnsetColor);

    // Painters never see the marker: transient channels and the pollution series resolve.
    EXPECT_EQ(prefs::seriesColor(table, 202), prefs::kRed);
    EXPECT_EQ(prefs::seriesColor(table, 208), prefs::kBlack);
    EXPECT_EQ(prefs::seriesColor(table, 135), prefs::kBlack);
    EXPECT_EQ(prefs::seriesColor(table, 99), 0x00000042u);

    std::array<std::int32_t, prefs::kPanelEntryCount> power {};
    // Only the power page offers a panel here. The other pages answer nullopt, which must be
    // skipped, and slot 99 still reaches entry 0.
    prefs::applyNewWindowColors(table, [&](int page) -> std::optional<prefs::PanelEntrySpan> {
        if (page == LogPage::Power)
            return prefs::PanelEntrySpan(power);
        return std::nullopt;
    });
    EXPECT_EQ(power[0], 0x42);
}

} // namespace

namespace {

// A row's colours are its page's own slots (no block of prefs/core writes over them) and
// make its dialog, one row of buttons per quantity.
TEST(RowColors, SlotsStayThePagesOwnAndMakeItsDialog)
{
    for (int page = 0; page < LogPage::Count; ++page) {
        const PageColors& colors = Pages[std::size_t(page)].colors;
        // A negative first slot marks a page that describes no colours of its own, so there is
        // nothing to compare.
        if (colors.firstSlot < 0)
            continue;
        SCOPED_TRACE(Pages[std::size_t(page)].sheetName);
        // Slots and entries run in step, three to a row: k = 4 is the second button of row 1, at
        // firstSlot + 4 and firstEntry + 4.
        for (int k = 0; k < colors.slotCount(); ++k) {
            const prefs::ColorSlot& slot = prefs::colorSlot(colors.firstSlot + k);
            // If another page's block claimed the same slot, the slot would name that page here.
            EXPECT_EQ(slot.page, page) << "slot " << colors.firstSlot + k;
            EXPECT_EQ(slot.panelEntry, colors.firstEntry + k);
            EXPECT_EQ(
                slot.defaultColor, colors.rows[std::size_t(k / 3)].defaults[std::size_t(k % 3)]);
        }
        const prefs::ColorDialogSpec* dialog = prefs::colorDialogForPage(page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->rows.size(), colors.rows.size());
    }
}

} // namespace
