#pragma once
// Decodes the memory image of a 6280 logger download into a new log: its saved screens as
// bitmaps, its settings into the configuration and its records by application mode.
#include "decoders/InstrumentDecoder.h"
#include "decoders/LoggerImage.h"
#include "decoders/LoggerSettings.h"
#include "model/RecordList.h"
#include "platform/core/RegionalFormats.h"
#include "texts/NumberRuns.h"

#include <cstdint>
#include <optional>
#include <string>

struct Configuration;

namespace decoders {

struct LoggerDecodeResult {
    // Records in the list plus bitmaps; 0 for a refused image or one that holds nothing.
    int count = 0;
    // Why a damaged image was refused, naming the section, or why nothing was kept; empty
    // otherwise (a bad directory included, which the caller reports as it reports an empty
    // download).
    std::string error;
    // What the user is told of a log that opens without some of its records.
    std::string notice = {};
    // Whole records, and saved screens with the thumbnails, left out for an impossible time
    // stamp, and their names for the user (each by its number and the time of the one before),
    // told after the notice unless the image is refused.
    std::uint32_t undatedRecords = 0;
    std::uint32_t undatedScreens = 0;
    std::string undatedNotice = {};
};

// On any refusal (a count of 0) nothing is added to `records` or `bitmaps` and `config` stays
// as it was. `records` is the new log's, empty. The notices write times in `formats`. `lost`:
// the bytes of the pieces the download went without, in order.
LoggerDecodeResult Decode6280Memory(Configuration& config, qz::vector& records, LoggerImage image,
    ScreenList& bitmaps, const LoggerIdentity& identity,
    const platform::RegionalFormats& formats = {}, std::span<const ImageGap> lost = {});

// Saved screens left out for an impossible time stamp, by section.
struct LoggerScreensLeftOut {
    texts::NumberRuns thumbnails;
    texts::NumberRuns screens;
};

// The screen records (thumbnails first, then screens) as bitmaps, but for those stamped with an
// impossible time, which it names; nothing when the directory is bad. Throws LoggerImageError
// when a screen lies past the image end.
std::optional<LoggerScreensLeftOut> DecodeSavedScreens(
    LoggerImage image, ScreenList& bitmaps, const platform::RegionalFormats& formats = {});

} // namespace decoders
