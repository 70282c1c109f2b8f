#pragma once
// Made logs (tools/wzdgen/WzdLogMaker.h) as files the program opens: a wzd file for the
// instruments whose logs wzd files hold, a wzdx file for the second-generation analysers,
// whose wzd files the reader refuses. Links lumarix_core.
#include "logfile/WzdReader.h"
#include "logfile/WzdxFile.h"
#include "model/LogDocument.h"
#include "tools/wzdgen/WzdLogMaker.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace madelogs {

struct InstrumentWiring {
    char instrument;
    unsigned wiring;
};

// Every instrument type with each wiring its channel rules tell apart.
inline std::vector<InstrumentWiring> AllInstrumentWirings()
{
    std::vector<InstrumentWiring> all;
    for (unsigned w : { 0u, 1u, 2u, 3u })
        all.push_back({ 'F', w });
    all.push_back({ '1', 2 });
    all.push_back({ '3', 0 });
    for (char instrument : { '4', '5' })
        for (unsigned w : { 0u, 1u, 2u, 3u, 5u, 7u })
            all.push_back({ instrument, w });
    return all;
}

inline std::string NameOf(const InstrumentWiring& iw)
{
    return std::string(1, iw.instrument) + "_wiring" + std::to_string(iw.wiring);
}

// Writes the made log into `folder` as <stem>.wzd, or <stem>.wzdx for instrument '5' (made
// as a '4' log, whose records carry the same channels, then saved as the analyser's).
inline std::filesystem::path WriteLogFile(
    const wzdgen::LogSpec& spec, const std::filesystem::path& folder, const std::string& stem)
{
    const bool analyser = spec.instrument == '5';
    wzdgen::LogSpec written = spec;
    if (analyser)
        written.instrument = '4';
    const std::vector<unsigned char> image = wzdgen::MakeLog(written);
    if (!analyser) {
        const std::filesystem::path path = folder / (stem + ".wzd");
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
        if (!file)
            throw std::runtime_error("cannot write " + path.string());
        return path;
    }
    LogDocument log;
    if (!logfile::LoadWzdImage(image.data(), image.size(), log))
        throw std::runtime_error("made log unreadable");
    log.Config.instrumentType = Instrument::AnalyserQ56;
    const std::filesystem::path path = folder / (stem + ".wzdx");
    if (!SaveWzdx(log, path))
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

// The made log read into `log` as the program reads it, from a file in `folder`. Throws when
// it cannot be read.
inline void ReadLog(
    const wzdgen::LogSpec& spec, const std::filesystem::path& folder, LogDocument& log)
{
    const std::filesystem::path path = WriteLogFile(spec, folder, "made");
    const bool read = path.extension() == ".wzdx" ? bool(LoadWzdx(log, path))
                                                  : bool(logfile::LoadWzdFile(path, log));
    if (!read)
        throw std::runtime_error("cannot read " + path.string());
}

} // namespace madelogs
