#pragma once
// A decoder that stands in for an instrument's own while it lives, so that a test decides what a
// download decodes to; the instrument's own comes back however the test ends, an assertion that
// returns early included.
#include "decoders/InstrumentDecoder.h"
#include "instruments/InstrumentTable.h"
#include "model/LogDocument.h"
#include "model/Records.h"

class DecoderStandIn {
public:
    DecoderStandIn(Instrument instrument, const decoders::InstrumentDecoder& standIn)
        : instrument_(instrument), previous_(instruments::ReplaceDecoder(instrument, &standIn))
    {
    }
    ~DecoderStandIn() { instruments::ReplaceDecoder(instrument_, previous_); }
    DecoderStandIn(const DecoderStandIn&) = delete;
    DecoderStandIn& operator=(const DecoderStandIn&) = delete;

private:
    Instrument instrument_;
    const decoders::InstrumentDecoder* previous_;
};

// What a stand-in gives for a log that opens: one record of one channel at `time`.
inline void AddOneChannelRecord(LogDocument& log, double time = 0)
{
    auto* record = new Medida();
    record->time = time;
    record->channelMask = 0x01;
    record->sizeArrays(1);
    log.Records.Add(RecordPtr(record));
}
