#pragma once
// Which records the spreadsheet shows and how many rows they take: the fixed rule by kind and
// log, the two-row kinds and the user's per-window filter.
#include "model/Instrument.h"
#include "model/SheetLayout.h"
#include "sheet/core/RowWriters.h"

#include <array>
#include <cstdint>
#include <map>

namespace qz {
class vector;
}

namespace sheet {

using FilterMap = std::map<FilterEntry, bool>;

// Kinds the grid never shows in a log of this instrument and power mode.
bool HiddenByRule(std::uint8_t kind, Instrument instrument, int powerMode);

// Kinds whose record gives a voltage row and a current row.
bool TipoDosFilas(std::uint8_t kind);

// The shown rows of every tag, for loops over many records.
using ShownTable = std::array<ShownRows, 256>;

// The per-window filter with the fixed rule in front of it.
class KindFilter {
public:
    KindFilter(FilterMap& map, Instrument instrument, int powerMode)
        : map_(map), instrument_(instrument), powerMode_(powerMode)
    {
    }

    // With useFilter, a kind without an entry counts as unchecked.
    bool TipoOculto(std::uint8_t kind, bool useFilter) const;

    // Fills an empty map with every kind of the log the fixed rule lets through, one entry for
    // each row of a kind whose rows are listed apart that its records fill; a map that holds
    // entries is left alone.
    void buildOnce(const qz::vector& records) const;

    // Grid rows the shown kinds need, from the per-kind counts.
    std::int64_t rowTotal(const qz::vector& records) const;

    // The rows of a record of the kind the grid shows.
    ShownRows shownRows(std::uint8_t kind) const;
    void shownTable(ShownTable& shown) const;

private:
    bool ticked(FilterEntry entry) const;

    FilterMap& map_;
    Instrument instrument_;
    int powerMode_;
};

} // namespace sheet
