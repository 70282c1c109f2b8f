#pragma once
// The 6280 logger's row of the decoder registry.
#include "decoders/InstrumentDecoder.h"

namespace decoders {

// The identity texts come from the log's configuration, where the download put them.
class LoggerMemoryDecoder : public InstrumentDecoder {
public:
    DecodeResult Decode(const DownloadImage& image, LogDocument& log) const override;
};

} // namespace decoders
