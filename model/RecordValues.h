#pragma once
// The values and event cells of a record of any layout, read as its layout's description says
// (RecordLayouts.h). The text export, the statistics, the spreadsheet's rows and its printout
// read records through these instead of asking for a layout.
#include "model/Base.h"

#include <cstdint>
#include <optional>

// Where a value stands: the slot of its channel in the record's mask, the channel itself (0-7)
// and the harmonic order. Each layout reads the parts it keeps values by.
struct ValuePlace {
    int slot = -1;
    int channel = -1;
    int order = -1;
};

// Minimum, average and maximum at a place, and what a cell of one value shows there: the
// average, a flicker value, a harmonic order's average phase angle or a spectrum line.
struct RecordValues {
    float min = 0;
    float avg = 0;
    float max = 0;
    float value = 0;
    // False for a slot past the channels the record counts (its arrays may hold more).
    bool counted = true;
};

// The values at a place; none where the record holds none there or its layout holds none.
std::optional<RecordValues> ValuesAt(const Base& record, ValuePlace place);

// The cells of an event record; its layout fills those it has.
struct EventCells {
    std::optional<double> duration; // days
    int channel = -1;
    std::optional<float> value; // residual or highest voltage, size of a rapid change
    std::optional<std::int32_t> number; // a capture's number
};

// None for a record whose layout has no event cells.
std::optional<EventCells> EventCellsOf(const Base& record);
