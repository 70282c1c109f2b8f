#include "model/QzConfiguration.h"

#include "platform/core/Windows1252.h"

#include <algorithm>
#include <string_view>

namespace {

unbounded_array<char> toBytes(std::string_view utf8)
{
    const std::string bytes = platform::utf8ToWindows1252(utf8);
    unbounded_array<char> array;
    array.resize(static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.begin());
    return array;
}

std::string fromBytes(const unbounded_array<char>& array)
{
    return platform::windows1252ToUtf8(std::string_view(array.data(), array.size()));
}

} // namespace

qz::Configuration BuildWzdxHeader(const Configuration& log)
{
    qz::Configuration header;
    header.programVersion = static_cast<std::uint32_t>(log.LXVer);
    header.interval = log.interval;
    const std::string_view texts[] = { log.model, log.client, log.location, log.serialNumber,
        log.firmware, log.text5, log.text6, log.measurementName };
    for (std::size_t i = 0; i < header.texts.size(); ++i)
        header.texts[i] = toBytes(texts[i]);
    header.instrumentType = log.instrumentType;
    header.Idiom = static_cast<std::uint32_t>(log.Idiom);
    header.Topol = static_cast<std::uint32_t>(log.Topol);
    header.confMode = static_cast<std::uint32_t>(log.confMode);
    header.appMode = static_cast<std::uint32_t>(log.appMode);
    header.pm = static_cast<std::uint32_t>(log.pm);
    header.pd = static_cast<std::uint32_t>(log.pd);
    header.PC = static_cast<std::uint32_t>(log.PC);
    header.PT = static_cast<std::uint32_t>(log.PT);
    header.SC = static_cast<std::uint32_t>(log.SC);
    header.ST = static_cast<std::uint32_t>(log.ST);
    header.sampleSetting = static_cast<std::uint32_t>(log.sampleSetting);
    header.dipThresholds = log.dipThreshold;
    header.swellThresholds = log.swellThreshold;
    header.transientThresholds = log.transientThreshold;
    header.interruptionFlags = log.interruptionRecording;
    header.secondChannelFlags = log.secondChannelFlags;
    header.VNom = log.VNom;
    header.CNom = log.CNom;
    header.FNom = log.FNom;
    header.NomFa = log.NomFa;
    std::string notes;
    for (const auto& line : log.notes)
        notes += line + "\r\n";
    header.notes = toBytes(notes);
    header.Armon = static_cast<std::uint32_t>(log.Armon);
    header.firstSettingByte = log.settingBytes[0];
    const std::string currBytes = platform::utf8ToWindows1252(log.curr);
    header.currInitial =
        currBytes.empty() ? 0 : static_cast<std::int16_t>(static_cast<unsigned char>(currBytes[0]));
    header.mt = static_cast<std::uint32_t>(log.mt);
    header.ne = static_cast<std::uint32_t>(log.ne);
    header.np = static_cast<std::uint32_t>(log.np);
    header.dateTimes = log.dateTimes;
    header.cm = static_cast<std::uint32_t>(log.cm);
    header.lastValue = log.lastValue;
    return header;
}

void CopyHeaderToLog(const qz::Configuration& header, Configuration& log)
{
    using Text = qz::Configuration::Text;
    log.LXVer = static_cast<std::int32_t>(header.programVersion);
    log.instrumentType = header.instrumentType;
    log.interval = header.interval;
    log.model = fromBytes(header.texts[Text::Model]);
    log.client = fromBytes(header.texts[Text::Client]);
    log.location = fromBytes(header.texts[Text::Location]);
    log.serialNumber = fromBytes(header.texts[Text::SerialNumber]);
    log.firmware = fromBytes(header.texts[Text::Firmware]);
    log.Topol = static_cast<std::int32_t>(header.Topol);
    log.confMode = static_cast<std::int32_t>(header.confMode);
    log.appMode = static_cast<std::int32_t>(header.appMode);
    log.pm = static_cast<std::int32_t>(header.pm);
    log.VNom = header.VNom;
    log.CNom = header.CNom;
    log.FNom = header.FNom;
    log.settingBytes[0] = header.firstSettingByte;
    log.ne = static_cast<std::int32_t>(header.ne);
    log.dateTimes = header.dateTimes;
    log.cm = static_cast<std::int32_t>(header.cm);
    log.lastValue = header.lastValue;
    log.NomFa = header.NomFa;
    log.PC = static_cast<std::int32_t>(header.PC);
    log.PT = static_cast<std::int32_t>(header.PT);
    log.SC = static_cast<std::int32_t>(header.SC);
    log.ST = static_cast<std::int32_t>(header.ST);
    log.notes.push_back(fromBytes(header.notes));
}
