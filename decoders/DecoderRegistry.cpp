/*
 * Keeps one table that maps an instrument to its decoder and fixed wiring. Lookups hand out
 * pointers into that table, so a decoder replaced through ReplaceDecoder is seen at once by
 * holders of a row.
 */
#include "decoders/DecoderRegistry.h"

#include "decoders/ClampMeterDecoder.h"
#include "decoders/LoggerMemoryDecoder.h"
#include "decoders/RecorderDecoder.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace decoders {

namespace {

const LoggerMemoryDecoder loggerDecoder;
const RecorderDecoder recorderDecoder;

// The recorder is single-phase: its logs take wiring 2 whatever the download said.
DecoderRow rows[] = {
    { Instrument::Recorder6250, 2, &recorderDecoder },
    { Instrument::ClampMeter582, std::nullopt, &ClampMeterDecoder::installed() },
    { Instrument::Logger6280, std::nullopt, &loggerDecoder },
};

DecoderRow* rowOf(Instrument instrument)
{
    const auto it = std::find_if(std::begin(rows), std::end(rows),
        [&](const DecoderRow& row) { return row.instrument == instrument; });
    // Points at the table's own row, not a copy, which is what lets ReplaceDecoder change it.
    return it != std::end(rows) ? &*it : nullptr;
}

} // namespace

std::span<const DecoderRow> DecoderRows()
{
    return rows;
}

const DecoderRow* DecoderRowOf(Instrument instrument)
{
    return rowOf(instrument);
}

const InstrumentDecoder* ReplaceDecoder(Instrument instrument, const InstrumentDecoder* decoder)
{
    DecoderRow* row = rowOf(instrument);
    if (!row)
        return nullptr;
    // The table does not own its decoders: the new one must outlive its use here.
    return std::exchange(row->decoder, decoder);
}

} // namespace decoders
