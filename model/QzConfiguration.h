#pragma once
// The flat header of a wzdx file. Texts are Windows-1252 bytes without a terminating zero.
#include "model/Configuration.h"
#include "model/UnboundedArray.h"

#include <array>
#include <cstdint>

namespace qz {

struct Configuration {
    // Positions in texts.
    enum Text { Model, Client, Location, SerialNumber, Firmware, Text5, Text6, MeasurementName };

    std::uint32_t programVersion = 0;
    double interval = 0;
    std::array<unbounded_array<char>, 8> texts;
    char instrumentType = 0;
    std::uint32_t Idiom = 0;
    std::uint32_t Topol = 0;
    std::uint32_t confMode = 0;
    std::uint32_t appMode = 0;
    std::uint32_t pm = 0;
    std::uint32_t pd = 0;
    std::uint32_t PC = 0;
    std::uint32_t PT = 0;
    std::uint32_t SC = 0;
    std::uint32_t ST = 0;
    std::array<std::uint8_t, 16> reserved {};
    std::uint32_t sampleSetting = 0;
    std::array<std::int32_t, 8> dipThresholds {};
    std::array<std::int32_t, 8> swellThresholds {};
    std::array<std::int32_t, 8> transientThresholds {};
    std::array<std::uint8_t, 8> interruptionFlags {};
    std::array<std::uint8_t, 8> secondChannelFlags {};
    float VNom = 0;
    float CNom = 0;
    float FNom = 0;
    char NomFa = 0;
    unbounded_array<char> notes; // every line followed by CR LF
    std::uint32_t Armon = 0;
    std::uint8_t firstSettingByte = 0;
    std::int16_t currInitial = 0; // first character of curr, 0 when it is empty
    std::uint32_t mt = 0;
    std::uint32_t ne = 0;
    std::uint32_t np = 0;
    std::array<double, 2> dateTimes {};
    std::uint32_t cm = 0;
    float lastValue = 0;
    std::uint32_t recordCount = 0; // set when the list is saved
    std::uint16_t bitmapCount = 0;

    // What a log keeps beyond the flat layout above (a wzd file keeps it too). Files of that
    // layout alone leave these at the defaults of a new log.
    double secondInterval = 0;
    std::int32_t Me = 0;
    std::uint8_t secondSettingByte = 0;
    unbounded_array<char> curr; // the whole text
    std::uint8_t hasIdentity = 0; // the log was read with an identification entry:
    double identityTime = 0; // its time
    std::uint32_t identityVersion = 0; // and program version

    // Every field of the flat layout in declaration order, with the callbacks of record
    // visitors (Base.h); the fixed arrays of numbers go through scalar() element by element.
    template<class Self, class V> static void visitLayout(Self& self, V& v);
    // The fields beyond it, each by its own name, through scalar() and unbounded().
    template<class Self, class V> static void visitNamed(Self& self, V& v)
    {
        v.scalar("secondInterval", self.secondInterval);
        v.scalar("Me", self.Me);
        v.scalar("secondSettingByte", self.secondSettingByte);
        v.unbounded("curr", self.curr);
        v.scalar("hasIdentity", self.hasIdentity);
        v.scalar("identityTime", self.identityTime);
        v.scalar("identityVersion", self.identityVersion);
    }
};

} // namespace qz

// The header of a log to be saved as wzdx; record and bitmap counts are left 0.
qz::Configuration BuildWzdxHeader(const Configuration& log);

// Copies a loaded wzdx header into the configuration of the log being loaded: every field the
// header carries, so that a log saved and opened again is the log that was saved. Fields the
// header does not carry keep the log's values; the header's notes lines follow the log's.
void CopyHeaderToLog(const qz::Configuration& header, Configuration& log);

template<class Self, class V> void qz::Configuration::visitLayout(Self& self, V& v)
{
    const auto each = [&v](const char* name, auto& values) {
        for (auto& value : values)
            v.scalar(name, value);
    };
    v.scalar("programVersion", self.programVersion);
    v.scalar("interval", self.interval);
    for (auto& text : self.texts)
        v.unbounded("texts", text);
    v.scalar("instrumentType", self.instrumentType);
    v.scalar("Idiom", self.Idiom);
    v.scalar("Topol", self.Topol);
    v.scalar("confMode", self.confMode);
    v.scalar("appMode", self.appMode);
    v.scalar("pm", self.pm);
    v.scalar("pd", self.pd);
    v.scalar("PC", self.PC);
    v.scalar("PT", self.PT);
    v.scalar("SC", self.SC);
    v.scalar("ST", self.ST);
    each("reserved", self.reserved);
    v.scalar("sampleSetting", self.sampleSetting);
    each("dipThresholds", self.dipThresholds);
    each("swellThresholds", self.swellThresholds);
    each("transientThresholds", self.transientThresholds);
    each("interruptionFlags", self.interruptionFlags);
    each("secondChannelFlags", self.secondChannelFlags);
    v.scalar("VNom", self.VNom);
    v.scalar("CNom", self.CNom);
    v.scalar("FNom", self.FNom);
    v.scalar("NomFa", self.NomFa);
    v.unbounded("notes", self.notes);
    v.scalar("Armon", self.Armon);
    v.scalar("firstSettingByte", self.firstSettingByte);
    v.scalar("currInitial", self.currInitial);
    v.scalar("mt", self.mt);
    v.scalar("ne", self.ne);
    v.scalar("np", self.np);
    each("dateTimes", self.dateTimes);
    v.scalar("cm", self.cm);
    v.scalar("lastValue", self.lastValue);
    v.scalar("recordCount", self.recordCount);
    v.scalar("bitmapCount", self.bitmapCount);
}
