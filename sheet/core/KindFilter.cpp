/*
 * Decides which rows of each record kind the grid shows. The fixed rule comes first and no tick
 * overrides it; after it the map's ticks choose the rows. shownRows combines the two, and the row
 * total and the table are both derived from it, so they agree with each other. An empty map shows
 * nothing, so buildOnce has to run before the rows are asked for.
 */
#include "sheet/core/KindFilter.h"

#include "model/KindFacts.h"
#include "model/RecordList.h"

#include <bit>

namespace sheet {

namespace {

const GridLayout& GridOf(std::uint8_t kind)
{
    return FactsOf(kind).sheetLayout.grid;
}

bool RowsApart(std::uint8_t kind)
{
    return TipoDosFilas(kind) && GridOf(kind).rowsFilteredApart;
}

} // namespace

bool HiddenByRule(std::uint8_t kind, Instrument instrument, int powerMode)
{
    switch (GridOf(kind).hiding) {
    case GridHiding::Never:
        return false;
    case GridHiding::Always:
        return true;
    case GridHiding::ClassicOrIeeeOnAnalyserII:
        return instrument == Instrument::AnalyserQ56 && (powerMode == 1 || powerMode == 2);
    case GridHiding::OutsideIeee:
        return powerMode != 2;
    }
    return false;
}

bool TipoDosFilas(std::uint8_t kind)
{
    return GridOf(kind).shape == GridShape::TwoRow;
}

bool KindFilter::ticked(FilterEntry entry) const
{
    // A missing entry counts as unticked, and looking it up this way does not add it to the map.
    const auto it = map_.find(entry);
    return it != map_.end() && it->second;
}

ShownRows KindFilter::shownRows(std::uint8_t kind) const
{
    if (HiddenByRule(kind, instrument_, powerMode_))
        return 0;
    // With Voltage unticked and Current ticked the result is SecondRow alone, so each record of
    // the kind takes one grid row.
    if (RowsApart(kind))
        return ShownRows((ticked({ kind, FilterRows::Voltage }) ? FirstRow : 0) |
            (ticked({ kind, FilterRows::Current }) ? SecondRow : 0));
    if (!ticked({ kind, FilterRows::All }))
        return 0;
    return TipoDosFilas(kind) ? BothRows : FirstRow;
}

bool KindFilter::TipoOculto(std::uint8_t kind, bool useFilter) const
{
    if (HiddenByRule(kind, instrument_, powerMode_))
        return true;
    return useFilter && shownRows(kind) == 0;
}

void KindFilter::buildOnce(const qz::vector& records) const
{
    // Entries that are present but false keep the map from being empty, so a filter with
    // everything unticked is not filled again.
    if (!map_.empty())
        return;
    bool apart = false;
    for (const auto& [kind, count] : records.CountsByKind()) {
        if (count == 0 || TipoOculto(kind, false))
            continue;
        if (RowsApart(kind))
            apart = true;
        else
            map_[{ kind, FilterRows::All }] = true;
    }
    // The counts by kind do not tell which channels the records fill; only kinds with separate
    // rows need the scan.
    if (!apart)
        return;
    // A row is listed where some record of the kind has a channel of its side: a voltage
    // (bits 0-3) or a current (bits 4-7).
    for (std::uint32_t i = 0, n = records.Count(); i < n; ++i) {
        const ItemInfo& item = records.Item(i);
        if (!RowsApart(item.kindTag) || HiddenByRule(item.kindTag, instrument_, powerMode_))
            continue;
        if (item.channelMask & 0x0F)
            map_.try_emplace({ item.kindTag, FilterRows::Voltage }, true);
        if (item.channelMask & 0xF0)
            map_.try_emplace({ item.kindTag, FilterRows::Current }, true);
    }
}

std::int64_t KindFilter::rowTotal(const qz::vector& records) const
{
    std::int64_t total = 0;
    // Each shown row is one bit: 10 records of a kind with both rows shown add 20, with one row
    // 10.
    for (const auto& [kind, count] : records.CountsByKind())
        total += std::int64_t(count) * std::popcount(shownRows(kind));
    return total;
}

void KindFilter::shownTable(ShownTable& shown) const
{
    for (int kind = 0; kind < 256; ++kind)
        shown[std::size_t(kind)] = shownRows(static_cast<std::uint8_t>(kind));
}

} // namespace sheet
