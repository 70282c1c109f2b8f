#include "model/QzConfiguration.h"

#include "platform/core/Windows1252.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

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

// Number fields that a header carries and that loading copies back into a log, as pairs
// of a log field and its header field.
template<class F> void forFieldsBothWays(F&& f)
{
    using C = ::Configuration;
    using H = qz::Configuration;
    f(&C::LXVer, &H::programVersion);
    f(&C::interval, &H::interval);
    f(&C::instrumentType, &H::instrumentType);
    f(&C::Topol, &H::Topol);
    f(&C::confMode, &H::confMode);
    f(&C::appMode, &H::appMode);
    f(&C::pm, &H::pm);
    f(&C::PC, &H::PC);
    f(&C::PT, &H::PT);
    f(&C::SC, &H::SC);
    f(&C::ST, &H::ST);
    f(&C::VNom, &H::VNom);
    f(&C::CNom, &H::CNom);
    f(&C::FNom, &H::FNom);
    f(&C::NomFa, &H::NomFa);
    f(&C::ne, &H::ne);
    f(&C::dateTimes, &H::dateTimes);
    f(&C::cm, &H::cm);
    f(&C::lastValue, &H::lastValue);
}

// Number fields that are saved but not loaded back.
template<class F> void forFieldsSavedOnly(F&& f)
{
    using C = ::Configuration;
    using H = qz::Configuration;
    f(&C::Idiom, &H::Idiom);
    f(&C::pd, &H::pd);
    f(&C::sampleSetting, &H::sampleSetting);
    f(&C::dipThreshold, &H::dipThresholds);
    f(&C::swellThreshold, &H::swellThresholds);
    f(&C::transientThreshold, &H::transientThresholds);
    f(&C::interruptionRecording, &H::interruptionFlags);
    f(&C::secondChannelFlags, &H::secondChannelFlags);
    f(&C::Armon, &H::Armon);
    f(&C::mt, &H::mt);
    f(&C::np, &H::np);
}

template<class To, class From> void assignConverted(To& to, const From& from)
{
    if constexpr (std::is_arithmetic_v<To> || std::is_enum_v<To>)
        to = static_cast<To>(from);
    else
        to = from;
}

} // namespace

qz::Configuration BuildWzdxHeader(const Configuration& log)
{
    qz::Configuration header;
    const auto save = [&](auto logField, auto headerField) {
        assignConverted(header.*headerField, log.*logField);
    };
    forFieldsBothWays(save);
    forFieldsSavedOnly(save);
    const std::string_view texts[] = { log.model, log.client, log.location, log.serialNumber,
        log.firmware, log.text5, log.text6, log.measurementName };
    for (std::size_t i = 0; i < header.texts.size(); ++i)
        header.texts[i] = toBytes(texts[i]);
    std::string notes;
    for (const auto& line : log.notes)
        notes += line + "\r\n";
    header.notes = toBytes(notes);
    header.firstSettingByte = log.settingBytes[0];
    const std::string currBytes = platform::utf8ToWindows1252(log.curr);
    header.currInitial =
        currBytes.empty() ? 0 : static_cast<std::int16_t>(static_cast<unsigned char>(currBytes[0]));
    return header;
}

void CopyHeaderToLog(const qz::Configuration& header, Configuration& log)
{
    forFieldsBothWays([&](auto logField, auto headerField) {
        assignConverted(log.*logField, header.*headerField);
    });
    using Text = qz::Configuration::Text;
    log.model = fromBytes(header.texts[Text::Model]);
    log.client = fromBytes(header.texts[Text::Client]);
    log.location = fromBytes(header.texts[Text::Location]);
    log.serialNumber = fromBytes(header.texts[Text::SerialNumber]);
    log.firmware = fromBytes(header.texts[Text::Firmware]);
    log.settingBytes[0] = header.firstSettingByte;
    // Saving ended every line with CR LF; taking the lines back (rather than the whole text as
    // one more line) keeps the notes the same however often a log is opened and saved.
    const std::string notes = fromBytes(header.notes);
    for (std::size_t from = 0; from < notes.size();) {
        const std::size_t end = notes.find("\r\n", from);
        log.notes.push_back(notes.substr(from, end == std::string::npos ? end : end - from));
        from = end == std::string::npos ? notes.size() : end + 2;
    }
}
