#pragma once
// The clamp meter's decoder in the registry: its downloaded image through Decode582Memory,
// with the identity texts the download left in the log's configuration and the screen
// drawing of the library the program installs.
#include "decoders/Decode582Memory.h"
#include "decoders/InstrumentDecoder.h"

#include <functional>
#include <memory>
#include <string>

namespace decoders {

// The drawing library as found for one decoding; it stays loaded while `keep` lives.
struct ClampScreenLibrary {
    ClampScreenDrawer draw; // empty: the screens stay undrawn
    std::string failure; // why it is missing, for the user; told only for an image with screens
    std::shared_ptr<void> keep;
};

class ClampMeterDecoder : public InstrumentDecoder {
public:
    // Looked up anew for each decoding; none installed: no drawing and no word about it.
    std::function<ClampScreenLibrary()> openScreenLibrary;
    // Told to the user when the image ends inside its header or an entry.
    std::string incompleteText = "The download was incomplete.";

    DecodeResult Decode(const DownloadImage& image, LogDocument& log) const override;

    static ClampMeterDecoder& installed();
};

} // namespace decoders
