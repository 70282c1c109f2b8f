#pragma once
// Which records the spreadsheet shows and how many rows they take: the fixed rule by kind and
// log, the two-row kinds and the user's per-window filter.
#include "model/Instrument.h"

#include <cstdint>
#include <map>

namespace qz {
class vector;
}

namespace sheet {

using FilterMap = std::map<std::uint8_t, bool>;

// Kinds the grid never shows in a log of this instrument and power mode.
bool HiddenByRule(std::uint8_t kind, Instrument instrument, int powerMode);

// Kinds whose record gives a voltage row and a current row.
bool TipoDosFilas(std::uint8_t kind);

inline int RowsOfKind(std::uint8_t kind)
{
    return TipoDosFilas(kind) ? 2 : 1;
}

// The per-window filter with the fixed rule in front of it.
class KindFilter {
public:
    KindFilter(FilterMap& map, Instrument instrument, int powerMode)
        : map_(map), instrument_(instrument), powerMode_(powerMode)
    {
    }

    // With useFilter, a kind without an entry gets one, false: it counts as unchecked.
    bool TipoOculto(std::uint8_t kind, bool useFilter) const;

    // Fills an empty map with every kind of the log the fixed rule lets through; a map that
    // holds entries is left alone.
    void buildOnce(const qz::vector& records) const;

    // Grid rows the shown kinds need, from the per-kind counts.
    std::int64_t rowTotal(const qz::vector& records) const;

    // Shown state of every tag, for loops over many records.
    void shownTable(bool (&shown)[256]) const;

private:
    FilterMap& map_;
    Instrument instrument_;
    int powerMode_;
};

} // namespace sheet
