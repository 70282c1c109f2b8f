#pragma once
// Readers of the files the analyser library leaves in the temporary folder, installed by the
// download subsystem when it is built. A missing one means such downloads open nothing.
#include "decoders/InstrumentDecoder.h"

#include <filesystem>
#include <functional>

namespace decoders {

struct AnalyserFileReaders {
    // Analyser log-store file into the log (instrument type AnalyserLogStore).
    std::function<DecodeResult(const std::filesystem::path& file, LogDocument& log)> readLogStore;
    // One BMP file appended to the log's screens.
    std::function<void(const std::filesystem::path& file, LogDocument& log)> loadScreenBitmap;

    static AnalyserFileReaders& installed();
};

} // namespace decoders
