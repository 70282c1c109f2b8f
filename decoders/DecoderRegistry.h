#pragma once
// The instruments whose downloads arrive as a memory image, one row each. A decoder is added
// as one class and its row here.
#include "decoders/InstrumentDecoder.h"
#include "model/Instrument.h"

#include <cstdint>
#include <optional>
#include <span>

namespace decoders {

struct DecoderRow {
    Instrument instrument;
    // The wiring the instrument always records with, set before decoding.
    std::optional<std::int32_t> fixedWiring;
    const InstrumentDecoder* decoder; // none yet: its downloads open nothing
};

std::span<const DecoderRow> DecoderRows();
// The row of an instrument; null for one that downloads no memory image.
const DecoderRow* DecoderRowOf(Instrument instrument);
// Puts a decoder into the instrument's row and returns the one it replaces; for tests.
const InstrumentDecoder* ReplaceDecoder(Instrument instrument, const InstrumentDecoder* decoder);

} // namespace decoders
