#pragma once
// The KS6250 recorder's downloads, behind the decoder interface.
#include "decoders/InstrumentDecoder.h"

namespace decoders {

class RecorderDecoder final : public InstrumentDecoder {
public:
    // An image without a single measurement (nothing recorded) opens no log.
    DecodeResult Decode(const DownloadImage& image, LogDocument& log) const override;
};

} // namespace decoders
