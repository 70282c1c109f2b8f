/*
 * Converts a log's configuration to the flat wzdx header for saving and back again for loading.
 * Numbers go through one list of member pairs that serves both directions, and texts through a
 * table of members with a Windows-1252 conversion. Fields of another shape, such as the notes and
 * the identity entry, are handled separately in each function, so a change to one of them must be
 * made on both sides.
 */
#include "model/QzConfiguration.h"

#include "platform/core/Windows1252.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace {

// The size is taken after conversion, since a character may shrink: é is two bytes in UTF-8 but
// one in Windows-1252.
unbounded_array<char> toBytes(std::string_view utf8)
{
    const std::string bytes = platform::utf8ToWindows1252(utf8);
    unbounded_array<char> array;
    array.resize(static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.begin());
    return array;
}

// The length is passed explicitly because the stored bytes have no terminating zero.
std::string fromBytes(const unbounded_array<char>& array)
{
    return platform::windows1252ToUtf8(std::string_view(array.data(), array.size()));
}

// Number fields that a header carries, as pairs of a log field and its header field.
template<class F> void forNumberFields(F&& f)
{
    using C = ::Configuration;
    using H = qz::Configuration;
    // A pair added here is both saved and loaded.
    f(&C::LXVer, &H::programVersion);
    f(&C::interval, &H::interval);
    f(&C::instrumentType, &H::instrumentType);
    f(&C::Idiom, &H::Idiom);
    f(&C::Topol, &H::Topol);
    f(&C::confMode, &H::confMode);
    f(&C::appMode, &H::appMode);
    f(&C::pm, &H::pm);
    f(&C::pd, &H::pd);
    f(&C::PC, &H::PC);
    f(&C::PT, &H::PT);
    f(&C::SC, &H::SC);
    f(&C::ST, &H::ST);
    f(&C::sampleSetting, &H::sampleSetting);
    f(&C::dipThreshold, &H::dipThresholds);
    f(&C::swellThreshold, &H::swellThresholds);
    f(&C::transientThreshold, &H::transientThresholds);
    f(&C::interruptionRecording, &H::interruptionFlags);
    f(&C::secondChannelFlags, &H::secondChannelFlags);
    f(&C::VNom, &H::VNom);
    f(&C::CNom, &H::CNom);
    f(&C::FNom, &H::FNom);
    f(&C::NomFa, &H::NomFa);
    f(&C::Armon, &H::Armon);
    f(&C::mt, &H::mt);
    f(&C::ne, &H::ne);
    f(&C::np, &H::np);
    f(&C::dateTimes, &H::dateTimes);
    f(&C::cm, &H::cm);
    f(&C::lastValue, &H::lastValue);
    f(&C::secondInterval, &H::secondInterval);
    f(&C::Me, &H::Me);
}

// Text fields, in the order of the header's texts.
constexpr std::string ConfigurationFields::*kTexts[] = { &ConfigurationFields::model,
    &ConfigurationFields::client, &ConfigurationFields::location,
    &ConfigurationFields::serialNumber, &ConfigurationFields::firmware,
    &ConfigurationFields::text5, &ConfigurationFields::text6,
    &ConfigurationFields::measurementName };

// Numbers and enumerations may differ in type between log and header, so they are cast, without a
// range check. Anything else, such as the threshold arrays, is assigned whole.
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
    forNumberFields([&](auto logField, auto headerField) {
        assignConverted(header.*headerField, log.*logField);
    });
    // A text added on one side only stops the build here instead of shifting or overrunning the
    // table.
    static_assert(std::size(kTexts) == std::tuple_size_v<decltype(header.texts)>);
    for (std::size_t i = 0; i < header.texts.size(); ++i)
        header.texts[i] = toBytes(log.*kTexts[i]);
    std::string notes;
    for (const auto& line : log.notes)
        notes += line + "\r\n";
    header.notes = toBytes(notes);
    header.firstSettingByte = log.settingBytes[0];
    header.secondSettingByte = log.settingBytes[1];
    const std::string currBytes = platform::utf8ToWindows1252(log.curr);
    // Going through unsigned char keeps bytes above 127 positive: € is byte 0x80 and gives 128,
    // not -128.
    header.currInitial =
        currBytes.empty() ? 0 : static_cast<std::int16_t>(static_cast<unsigned char>(currBytes[0]));
    header.curr = toBytes(log.curr);
    if (log.identityEntry) {
        header.hasIdentity = 1;
        header.identityTime = log.identityEntry->time;
        header.identityVersion = log.identityEntry->programVersion;
    }
    return header;
}

void CopyHeaderToLog(const qz::Configuration& header, Configuration& log)
{
    forNumberFields([&](auto logField, auto headerField) {
        assignConverted(log.*logField, header.*headerField);
    });
    for (std::size_t i = 0; i < header.texts.size(); ++i)
        log.*kTexts[i] = fromBytes(header.texts[i]);
    log.settingBytes = { header.firstSettingByte, header.secondSettingByte };
    // The whole text is restored from curr; currInitial is not read back.
    log.curr = fromBytes(header.curr);
    if (header.hasIdentity)
        log.identityEntry = IdentityEntry { header.identityTime, header.identityVersion };
    // Saving ended every line with CR LF; taking the lines back (rather than the whole text as
    // one more line) keeps the notes the same however often a log is opened and saved.
    const std::string notes = fromBytes(header.notes);
    // "a\r\n\r\nb\r\n" gives "a", an empty line and "b", with no extra line after the last CR LF.
    // A last line without CR LF is taken up to the end of the text.
    for (std::size_t from = 0; from < notes.size();) {
        const std::size_t end = notes.find("\r\n", from);
        log.notes.push_back(notes.substr(from, end == std::string::npos ? end : end - from));
        from = end == std::string::npos ? notes.size() : end + 2;
    }
}
