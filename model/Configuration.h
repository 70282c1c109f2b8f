#pragma once
// The instrument and recording behind a log (or behind one download). Texts are UTF-8; the
// file readers and writers convert them from and to the Windows-1252 bytes they store.
#include "model/BuildNumber.h"
#include "model/Instrument.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The identification entry of a read log file: its time stamp and program version. The
// identity texts themselves are the model, firmware and serialNumber fields.
struct IdentityEntry {
    double time = 0;
    std::uint32_t programVersion = 0;
    friend bool operator==(const IdentityEntry&, const IdentityEntry&) = default;
};

// The fields, with their defaults; Configuration adds its own assignment.
struct ConfigurationFields {
    double interval = 0; // main recording interval, a date-time used as a duration
    double secondInterval = 0;
    std::string model;
    std::string client;
    std::string location;
    std::string serialNumber = "X";
    std::string firmware = "X";
    std::string text5 = "X";
    std::string text6 = "USB";
    std::string measurementName = "0";
    Instrument instrumentType = Instrument::Unknown;
    std::int32_t Me = 0; // carried in wzd lines; given a value so that re-saved files are stable
    std::int32_t PC = 1; // current ratio, primary part
    std::int32_t PT = 1; // voltage ratio, primary part
    std::int32_t ST = 1000; // voltage ratio, secondary part in thousandths
    std::int32_t SC = 1000; // current ratio, secondary part
    std::array<std::int32_t, 4> words { 1, 1, 1, 1 };
    std::int32_t sampleSetting = 6400;
    std::array<std::int32_t, 8> dipThreshold {}; // per channel
    std::array<std::int32_t, 8> swellThreshold {};
    std::array<std::int32_t, 8> transientThreshold {};
    std::array<std::uint8_t, 8> interruptionRecording {}; // 0/1 per channel
    std::array<std::uint8_t, 8> secondChannelFlags {};
    float VNom = 230.0f; // volts
    float CNom = 1.0f; // amperes
    float FNom = 0.0f; // hertz
    std::int32_t Idiom = 0;
    std::int32_t Topol = 0; // wiring code (ChannelSets.h)
    std::int32_t confMode = -1;
    std::int32_t appMode = 0;
    std::int32_t pm = 1; // power mode 0, 1 or 2
    std::int32_t pd = 0;
    char NomFa = 'E'; // phase naming (ChannelNames.h)
    std::vector<std::string> notes; // one entry per line
    std::int32_t Armon = 0; // harmonic scale: 0 % of fundamental, 1 % of RMS, 2 absolute
    std::int32_t LXVer = BuildNumber; // program version of the program that wrote the log
    std::array<std::uint8_t, 2> settingBytes {};
    std::string curr;
    std::int32_t mt = 0;
    std::int32_t ne = 0;
    std::int32_t np = 0;
    std::array<double, 2> dateTimes {};
    std::int32_t cm = 1;
    float lastValue = 1.0f;
    // Set by a reader that met an identification entry, so that saving writes it back.
    std::optional<IdentityEntry> identityEntry;

    friend bool operator==(const ConfigurationFields&, const ConfigurationFields&) = default;
};

struct Configuration : ConfigurationFields {
    Configuration() = default;
    Configuration(const Configuration&) = default;
    Configuration(Configuration&&) = default;

    // Takes every field of the source except the measurement name, Me, the phase naming and
    // the notes, which stay the target's: how a download's settings reach a new log.
    Configuration& operator=(Configuration source);
};

// The model a summary or a report names: the placeholder "X" as the log holds it, else the
// model of its instrument type; empty when the type names no instrument.
inline std::string ShownModelName(const ConfigurationFields& c)
{
    if (c.model == "X")
        return c.model;
    return std::string(InstrumentModelName(c.instrumentType));
}
