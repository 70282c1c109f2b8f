/*
 * Builds one catalogue of slots on first use and answers questions about colours from it.
 * makeCatalogue() blanks each slot, fills in the ones the page table declares, then those of its
 * own blocks, and last ties the value names to their slots. The functions below combine that fixed
 * data with a colour table the caller owns; copyPageColors() is the one that changes such a table.
 */
#include "prefs/core/ColorSlots.h"

#include "logview/PageTable.h"

#include <initializer_list>
#include <string>

namespace prefs {

namespace {

using series_color::Triple;

// The (Max, Avg, Min) triples the dialogs share.
constexpr Triple T1 = series_color::RedBlackGreen;
constexpr Triple T2 = series_color::PurpleBlueGray;
constexpr Triple T3 = series_color::FuchsiaLimeNavy;
constexpr Triple T4 = series_color::BlackPurpleLime;
constexpr Triple T5 = series_color::NavyFuchsiaGreen;
constexpr Triple T6 = series_color::GrayBlueRed;

constexpr Triple same(Bgr c)
{
    return { c, c, c };
}

// One block of slots: its quantities (three series each) or its channels (one each).
struct Block {
    int firstSlot;
    int page;
    int firstEntry;
    // Step between the panel entries of neighbouring slots. With 3, the Waveform channel in slot
    // 211 gets entry 6, the first of a group of three.
    int entryStride;
    bool channels;
    // One stem per quantity, or a single stem for a channel block. Stems and triples are walked in
    // step, so a quantity block needs a triple for each stem.
    std::initializer_list<std::string_view> stems;
    std::initializer_list<Triple> triples; // quantity blocks
    std::span<const Bgr> channelColors; // channel blocks
};

constexpr Bgr kCh[] = { kBlack, kRed, kGray, kBlue, kBlack, kRed, kGray, kBlue };
// The transient redraw's own channel colours give channels 2-8 their defaults.
constexpr Bgr kTransientCh[] = { kBlue, kRed, kGreen, kBlack, kBlue, kRed, kGreen, kBlack };

// The value names in slots are views into names, which owns the text.
struct Catalogue {
    std::array<ColorSlot, kColorSlotCount> slots;
    std::array<std::string, kColorSlotCount> names;
};

Catalogue makeCatalogue()
{
    Catalogue c;
    // Slots that no page or block claims stay like this: no name, no default, no page or entry,
    // not saved.
    for (ColorSlot& s : c.slots)
        s = { {}, kUnsetColor, -1, -1, false };
    const Block blocks[] = {
        { 15, LogPage::FreqUnbal, 0, 1, false,
            { "Frequency", "Frequency10s", "UnbalVn", "UnbalVz", "UnbalAn", "UnbalAz",
                "SequenceVpos", "SequenceVneg", "SequenceVzero", "SequenceApos", "SequenceAneg",
                "SequenceAzero", "VoltImbal", "AmpImbal", "FrecTol", "FrecTolPerc", "FrecMod",
                "FrecModPerc" },
            { T1, T2, T2, T4, T3, T6, T1, T2, T3, T4, T5, T6, T1, T2, T3, T4, T5, T6 }, {} },
        { 69, LogPage::Flicker, 0, 1, false, { "Pst", "Plt", "Pst1min", "PInst", "DVV" },
            { same(kGray), same(kBlue), same(kBlack), same(kGreen), T1 }, {} },
        { 84, LogPage::Energy, 0, 1, false,
            { "ActEnergy", "ReactEnergy", "AppEnergy", "WhForward", "WhReverse" },
            { same(kRed), same(kBlue), same(kGreen), same(kBlack), same(kFuchsia) }, {} },
        { 99, LogPage::Power, 0, 1, false,
            { "PActiva", "PReactiva", "PAparente", "DistPower", "PowerFactor", "DPF", "CosPhi" },
            { T1, T1, T1, T1, T1, T1, T1 }, {} },
        { 126, LogPage::Power, 21, 1, false, { "HarmDist", "UnbPower", "EffFactor" },
            { T1, T1, T1 }, {} },
        { 198, LogPage::EventProf, 0, 1, false, { "EventProf" }, { T1 }, {} },
        { 201, LogPage::Transients, 0, 1, true, { "Transient" }, {}, kTransientCh },
        { 209, LogPage::Waveform, 0, 3, true, { "Waveform" }, {}, kCh },
        { 217, LogPage::Inrush, 0, 1, false, { "Inrush" }, { T1 }, {} },
        { 220, LogPage::WaveEvent, 0, 3, true, { "WaveEvent" }, {}, kCh },
    };
    // The value name is left empty here and set by the loop at the end. A second put on a slot
    // replaces the first.
    const auto put = [&c](int slot, std::string name, Bgr color, int page, int entry) {
        c.names[std::size_t(slot)] = std::move(name);
        c.slots[std::size_t(slot)] = { {}, color, page, entry, true };
    };
    for (int page = 0; page < LogPage::Count; ++page) {
        const PageColors& colors = Pages[std::size_t(page)].colors;
        if (colors.firstSlot < 0)
            continue;
        int k = 0;
        for (const PageColorRow& row : colors.rows)
            for (int d = 0; d < 3; ++d, ++k)
                put(colors.firstSlot + k, "Color" + std::string(row.stem) + char('0' + d),
                    row.defaults[std::size_t(d)], page, colors.firstEntry + k);
    }
    for (const Block& b : blocks) {
        int k = 0;
        const auto putNext = [&](std::string name, Bgr color) {
            put(b.firstSlot + k, std::move(name), color, b.page, b.firstEntry + k * b.entryStride);
            ++k;
        };
        // A channel block uses its first stem alone; the number of channel colours, eight in the
        // arrays above, sets how many slots are filled.
        if (b.channels) {
            const std::string stem(*b.stems.begin());
            int channel = 0;
            for (Bgr color : b.channelColors)
                putNext("Color" + stem + char('0' + channel++), color);
        } else {
            auto triple = b.triples.begin();
            for (std::string_view stem : b.stems) {
                // In the block at slot 69, stem Pst gives ColorPst0, ColorPst1 and ColorPst2 in
                // slots 69 to 71, for Max, Avg and Min; the next stem goes on at 72.
                for (int d = 0; d < 3; ++d)
                    putNext("Color" + std::string(stem) + char('0' + d), (*triple)[std::size_t(d)]);
                ++triple;
            }
        }
    }
    // Only the transients' first channel feeds the panel: its others are drawn from the
    // table alone.
    for (int slot = 202; slot <= 208; ++slot)
        c.slots[std::size_t(slot)].panelEntry = -1;
    // Has to follow the last put, because assigning a name afterwards could leave its view on text
    // that has moved or changed.
    for (int slot = 0; slot < kColorSlotCount; ++slot)
        c.slots[std::size_t(slot)].valueName = c.names[std::size_t(slot)];
    return c;
}

const Catalogue& catalogue()
{
    static const Catalogue c = makeCatalogue();
    return c;
}

} // namespace

const ColorSlot& colorSlot(int slot)
{
    static const ColorSlot none { {}, kUnsetColor, -1, -1, false };
    return slot >= 0 && slot < kColorSlotCount ? catalogue().slots[std::size_t(slot)] : none;
}

Bgr DefaultColor(int slot)
{
    return colorSlot(slot).defaultColor;
}

Bgr seriesColor(ConstColorTableSpan table, int slot)
{
    // Tested first, as the table is indexed without a bounds check.
    if (slot < 0 || slot >= kColorSlotCount)
        return kBlack;
    const Bgr held = table[std::size_t(slot)];
    if (held != kUnsetColor)
        return held;
    const Bgr fallback = DefaultColor(slot);
    return fallback == kUnsetColor ? kBlack : fallback;
}

void copyPageColors(int page, PanelEntrySpan entries, ColorTableSpan table,
    const std::function<Bgr(int)>& defaultOf)
{
    for (int slot = 0; slot < kColorSlotCount; ++slot) {
        const ColorSlot& s = catalogue().slots[std::size_t(slot)];
        if (s.page != page || s.panelEntry < 0)
            continue;
        Bgr& held = table[std::size_t(slot)];
        // An empty defaultOf skips the refill; then, or where there is no default, the marker
        // itself is copied into the panel entry.
        if (held == kUnsetColor && defaultOf) {
            const Bgr fallback = defaultOf(slot);
            if (fallback != kUnsetColor)
                held = fallback;
        }
        entries[std::size_t(s.panelEntry)] = std::int32_t(held);
    }
}

Bgr StartColor(int slot, Bgr held)
{
    // Slot 218 has a default in the catalogue yet keeps its held colour here; seriesColor() still
    // falls back on that default when the slot is unset.
    const Bgr fallback = DefaultColor(slot);
    return slot == 218 || fallback == kUnsetColor ? held : fallback;
}

} // namespace prefs
