/*
 * Builds the fixed description of the colour dialogs once and hands out views of it. Small row
 * builders turn a first slot and a first panel entry into buttons, and makeDialogs() strings the
 * rows together, taking some pages' rows from the page table and spelling out the others. The slot
 * and entry numbers must agree with the catalogue in ColorSlots.cpp, since a button finds its
 * default by slot number alone.
 */
#include "prefs/core/ColorDialogTable.h"

#include "logview/PageTable.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace prefs {

namespace {

std::vector<PresenceTest> counters(std::initializer_list<Counter> list)
{
    std::vector<PresenceTest> tests;
    for (Counter c : list)
        tests.push_back({ PresenceSource::Counter, c });
    return tests;
}

std::vector<PresenceTest> only(PresenceSource source)
{
    return { { source } };
}

// This is also the order of the series in slots and entries: offset 0 is Max, 1 is Avg, 2 is Min.
constexpr std::array<ColorColumn, 3> kColumns { ColorColumn::Max, ColorColumn::Avg,
    ColorColumn::Min };

// A row of three buttons, each with its own slot and panel entry.
ColorRowSpec tripleRow(
    const char* caption, std::vector<PresenceTest> presence, int firstSlot, int firstEntry)
{
    ColorRowSpec row { caption, std::move(presence), {} };
    // From slot 81 and entry 12, Max gets 81 and 12, Avg 82 and 13, Min 83 and 14.
    for (int c = 0; c < 3; ++c)
        row.buttons.push_back({ kColumns[std::size_t(c)], true, firstSlot + c, firstEntry + c,
            { firstSlot + c }, { firstEntry + c } });
    return row;
}

// The counter list refers to a temporary array that dies with the full expression, so a RowOf is
// for use inside one tripleRows() call, which copies the counters into vectors.
struct RowOf {
    const char* caption;
    std::initializer_list<Counter> counters;
};

// Rows of three buttons over consecutive slots and entries.
std::vector<ColorRowSpec> tripleRows(
    int firstSlot, int firstEntry, std::initializer_list<RowOf> rows)
{
    std::vector<ColorRowSpec> specs;
    int k = 0;
    for (const RowOf& r : rows) {
        specs.push_back(tripleRow(r.caption, counters(r.counters), firstSlot + k, firstEntry + k));
        // Three numbers per row: in the Frequency dialog row 14 starts 42 further on, at slot 57
        // and entry 42. The order of the rows thus fixes their slots, and a row put in the middle
        // would shift those after it.
        k += 3;
    }
    return specs;
}

// Flicker: one visible colour, stored into all three slots; the hidden Max and Min keep
// their panel entries.
ColorRowSpec averageRow(
    const char* caption, std::vector<PresenceTest> presence, int firstSlot, int firstEntry)
{
    ColorRowSpec row = tripleRow(caption, std::move(presence), firstSlot, firstEntry);
    row.buttons[0].visible = row.buttons[2].visible = false;
    // commit() visits Max, Avg and Min in turn; a hidden Min that still listed its slot would
    // overwrite the colour Avg had just stored there.
    row.buttons[0].slots.clear();
    row.buttons[2].slots.clear();
    row.buttons[1].slots = { firstSlot, firstSlot + 1, firstSlot + 2 };
    return row;
}

// Energy: one button for the three series, showing the Min entry.
ColorRowSpec singleRow(
    const char* caption, std::vector<PresenceTest> presence, int firstSlot, int firstEntry)
{
    // For first slot 84 and first entry 0, the button loads slot 86 and shows entry 2, then writes
    // slots 84 to 86 and entries 0 to 2.
    return { caption, std::move(presence),
        { { ColorColumn::Min, true, firstSlot + 2, firstEntry + 2,
            { firstSlot, firstSlot + 1, firstSlot + 2 },
            { firstEntry, firstEntry + 1, firstEntry + 2 } } } };
}

ColorRowSpec channelRow(
    const char* caption, std::vector<PresenceTest> presence, int slot, int entry)
{
    return { caption, std::move(presence),
        { { ColorColumn::Max, true, slot, entry, { slot }, { entry } } } };
}

ColorDialogSpec channelDialog(int page, const char* title, PresenceSource source, int firstSlot)
{
    static constexpr const char* kChannels[] = { "LabelChannel1", "LabelChannel2", "LabelChannel3",
        "LabelChannel4", "LabelChannel5", "LabelChannel6", "LabelChannel7", "LabelChannel8" };
    ColorDialogSpec d { page, title, true, false, {}, {}, {} };
    // Entries step by three, like the catalogue's stride for these blocks: the eighth channel of
    // the dialog starting at slot 209 has slot 216 and entry 21. The rows share one test, so they
    // are enabled or disabled together.
    for (int n = 0; n < 8; ++n)
        d.rows.push_back(channelRow(kChannels[n], only(source), firstSlot + n, 3 * n));
    return d;
}

std::vector<ColorDialogSpec> makeDialogs()
{
    std::vector<ColorDialogSpec> d;

    // The pages whose rows declare their colours: a row of three buttons per quantity.
    for (int page = 0; page < LogPage::Count; ++page) {
        const PageColors& colors = Pages[std::size_t(page)].colors;
        // Pages with a negative first slot are passed over here; the dialogs spelled out below do
        // not depend on the page table's colours.
        if (colors.firstSlot < 0)
            continue;
        ColorDialogSpec dialog { page, colors.title, false, false, {}, {}, {} };
        int k = 0;
        for (const PageColorRow& row : colors.rows) {
            dialog.rows.push_back(tripleRow(
                row.caption, counters(row.shownBy), colors.firstSlot + k, colors.firstEntry + k));
            k += 3;
        }
        d.push_back(std::move(dialog));
    }

    // Eighteen rows of three fill slots 15 to 68 and entries 0 to 53, the whole panel table of 54.
    // The two index lists at the end count rows from 0 in this order, so a change of order must be
    // carried into both.
    d.push_back({ LogPage::FreqUnbal, "CadenaFreqUnbal", false, false,
        tripleRows(15, 0,
            { { "CadenaFrequency", { CountFrecuencia } },
                { "CadenaFrequency10s", { CountFrecuencia10s } },
                { "CadenaUnbalanceVnegPerc", { CountUnbalanceVn } },
                { "CadenaUnbalanceVzPerc", { CountUnbalanceVz } },
                { "CadenaUnbalanceAnegPerc", { CountUnbalanceAn } },
                { "CadenaUnbalanceAzPerc", { CountUnbalanceAz } },
                { "CadenaUnbalanceVpos", { CountSequenceVpos } },
                { "CadenaUnbalanceVneg", { CountSequenceVneg } },
                { "CadenaUnbalanceVzero", { CountSequenceVzero } },
                { "CadenaUnbalanceApos", { CountSequenceApos } },
                { "CadenaUnbalanceAneg", { CountSequenceAneg } },
                { "CadenaUnbalanceAzero", { CountSequenceAzero } },
                { "CadenaVImb", { CountVoltImbal } }, { "CadenaAImb", { CountAmpImbal } },
                { "CadenaHzTol", { CountFrecTol } }, { "CadenaHzTolPerc", { CountFrecTolPerc } },
                { "CadenaHzMod", { CountFrecMod } }, { "CadenaHzModPerc", { CountFrecModPerc } } }),
        // Hz tol, Hz mod, Hz tol%, Hz mod%, V imb%, A imb% under the two frequencies.
        { 0, 1, 14, 16, 15, 17, 12, 13 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } });

    {
        ColorDialogSpec power { LogPage::Power, "LabelPowerColors", false, true,
            tripleRows(99, 0,
                { { "CadenaActivePower", { CountPActiva } },
                    { "CadenaReactivePower", { CountPReactiva } },
                    { "CadenaApparentPower", { CountPAparente } },
                    { "CadenaDistortionPower", { CountDPotencia } },
                    { "CadenaPowerFactor", { CountFactorPotencia } },
                    { "CadenaDPF",
                        { CountDFactorPotencia, CountDPF_Classic, CountDPF_IEEE, CountPF_Pos } },
                    { "CadenaCosPhi", { CountCosenoPhi } } }),
            {}, {} };
        // The slots come in two runs while the panel entries go on without a gap: the seven rows
        // above take slots 99 to 119 and entries 0 to 20, these three take slots 126 to 134 and
        // entries 21 to 29.
        for (ColorRowSpec& row :
            tripleRows(126, 21,
                { { "CadenaHarmonicPower", { CountHarmDistortion, CountHarmDist_IEEE } },
                    { "CadenaUnbalancePower", { CountUnbalancePower, CountUnbPower_IEEE } },
                    { "CadenaEfficiencyFactor", { CountEfficiencyFactor, CountEffFactor_IEEE } } }))
            power.rows.push_back(std::move(row));
        d.push_back(std::move(power));
    }

    d.push_back({ LogPage::Flicker, "CadenaFlicker", false, true,
        { averageRow("CadenaPst", counters({ CountPst }), 69, 0),
            averageRow("CadenaPlt", counters({ CountPlt }), 72, 3),
            averageRow("CadenaPst1min", counters({ CountPst1min }), 75, 6),
            averageRow("CadenaPInst", counters({ CountPInst }), 78, 9),
            tripleRow("CadenaDVV", counters({ CountDVV }), 81, 12) },
        {}, {} });

    d.push_back({ LogPage::Energy, "CadenaEnergy", true, true,
        { singleRow("CadenaActiveEnergy", counters({ CountEActiva }), 84, 0),
            singleRow("CadenaReactiveEnergy", counters({ CountEReactiva }), 87, 3),
            singleRow("CadenaApparentEnergy", counters({ CountEAparente }), 90, 6),
            singleRow("CadenaWhForward", counters({ CountEForward }), 93, 9),
            singleRow("CadenaWhReverse", counters({ CountEReverse }), 96, 12) },
        {}, {} });

    {
        ColorRowSpec profile = tripleRow("CadenaVoltage", only(PresenceSource::Profiles), 198, 0);
        // Avg is hidden but kept, unlike in the inrush row below, so OK still writes its colour to
        // slot 199 and entry 1.
        profile.buttons[1].visible = false;
        d.push_back({ LogPage::EventProf, "CadenaEventProfiles", true, false,
            { std::move(profile) }, {}, {} });
    }

    {
        // No button edits the average (slot 218): the page draws none.
        ColorRowSpec inrush =
            tripleRow("CadenaCurrent", only(PresenceSource::InrushRecords), 217, 0);
        // After the erase, button 1 is Min, with slot 219 and entry 2; code that needs the series
        // must read the column, not the button index.
        inrush.buttons.erase(inrush.buttons.begin() + 1);
        d.push_back(
            { LogPage::Inrush, "CadenaInrushCurrent", true, false, { std::move(inrush) }, {}, {} });
    }

    d.push_back(
        channelDialog(LogPage::Waveform, "CadenaWaveform", PresenceSource::WaveformRecords, 209));
    d.push_back({ LogPage::Transients, "CadenaTransient", true, false,
        { channelRow("CadenaVoltage", counters({ CountTransitorio }), 201, 0) }, {}, {} });

    d.push_back(
        channelDialog(LogPage::WaveEvent, "CadenaWaveEvent", PresenceSource::WaveEvents, 220));
    return d;
}

} // namespace

std::span<const ColorDialogSpec> colorDialogs()
{
    // Built on the first call and not changed afterwards, so the pointers colorDialogForPage()
    // returns stay valid until the program's statics are destroyed.
    static const std::vector<ColorDialogSpec> dialogs = makeDialogs();
    return dialogs;
}

const ColorDialogSpec* colorDialogForPage(int page)
{
    const auto all = colorDialogs();
    const auto it = std::find_if(
        all.begin(), all.end(), [page](const ColorDialogSpec& d) { return d.page == page; });
    return it == all.end() ? nullptr : &*it;
}

} // namespace prefs
