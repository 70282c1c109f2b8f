#include "prefs/ColorTable.h"

#include "platform/SettingsStore.h"

#include <QSettings>

#include <array>
#include <initializer_list>
#include <string>

namespace prefs {

namespace {

constexpr int kSize = charts::kColorTableSize;
constexpr std::uint32_t kNone = charts::kColorNeverSet;

// The (Max, Avg, Min) triples the dialogs share.
constexpr std::array<std::uint32_t, 3> T1 { kRed, kBlack, kGreen };
constexpr std::array<std::uint32_t, 3> T2 { kPurple, kBlue, kGray };
constexpr std::array<std::uint32_t, 3> T3 { kFuchsia, kLime, kNavy };
constexpr std::array<std::uint32_t, 3> T4 { kBlack, kPurple, kLime };
constexpr std::array<std::uint32_t, 3> T5 { kNavy, kFuchsia, kGreen };
constexpr std::array<std::uint32_t, 3> T6 { kGray, kBlue, kRed };
constexpr std::array<std::uint32_t, 3> kCrest { kBlue, kPurple, kFuchsia };
constexpr std::array<std::uint32_t, 3> kModulation { kOlive, kGray, kLime };
constexpr std::array<std::uint32_t, 3> kMainsPercent2 { kSilver, kLime, kNavy };
constexpr std::array<std::uint32_t, 8> kChannels { kBlack, kRed, kGray, kBlue, kBlack, kRed, kGray,
    kBlue };

constexpr std::array<std::uint32_t, 3> same(std::uint32_t c)
{
    return { c, c, c };
}

constexpr std::array<std::uint32_t, kSize> makeDefaults()
{
    std::array<std::uint32_t, kSize> a {};
    a.fill(kNone);
    const auto run = [&a](int first, std::initializer_list<std::array<std::uint32_t, 3>> rows) {
        int slot = first;
        for (const auto& row : rows)
            for (std::uint32_t c : row)
                a[std::size_t(slot++)] = c;
    };
    run(0, { T1, T1, kCrest, kCrest, kModulation });
    run(15, { T1, T2, T2, T4, T3, T6, T1, T2, T3, T4, T5, T6, T1, T2, T3, T4, T5, T6 });
    run(69, { same(kGray), same(kBlue), same(kBlack), same(kGreen), T1 });
    run(84, { same(kRed), same(kBlue), same(kGreen), same(kBlack), same(kFuchsia) });
    run(99, { T1, T1, T1, T1, T1, T1, T1 });
    run(126, { T1, T1, T1 });
    run(138, { T1, T1, T2, T2, T3, T3, T4, T4, T5, T5 });
    run(168, { T1, T2, T3, T4, T5, T6 });
    run(186, { T1, T2, kCrest, kMainsPercent2 });
    run(198, { T1 });
    run(217, { T1 });
    // Only channel 1 of the transients has a colour of its own.
    a[201] = kBlue;
    for (int n = 0; n < 8; ++n) {
        a[std::size_t(209 + n)] = kChannels[std::size_t(n)];
        a[std::size_t(220 + n)] = kChannels[std::size_t(n)];
    }
    return a;
}

constexpr std::array<std::uint32_t, kSize> kDefaults = makeDefaults();

struct NameBlock {
    int first;
    int digits; // 3: Max, Avg, Min; 8: channels 1-8
    std::initializer_list<const char*> stems;
};

const std::array<std::string, kSize>& valueNames()
{
    static const std::array<std::string, kSize> names = [] {
        const NameBlock blocks[] = {
            { 0, 3, { "Voltage", "Current", "CrestFactor", "VoltTol", "VoltMod" } },
            { 15, 3,
                { "Frequency", "Frequency10s", "UnbalVn", "UnbalVz", "UnbalAn", "UnbalAz",
                    "SequenceVpos", "SequenceVneg", "SequenceVzero", "SequenceApos", "SequenceAneg",
                    "SequenceAzero", "VoltImbal", "AmpImbal", "FrecTol", "FrecTolPerc", "FrecMod",
                    "FrecModPerc" } },
            { 69, 3, { "Pst", "Plt", "Pst1min", "PInst", "DVV" } },
            { 84, 3, { "ActEnergy", "ReactEnergy", "AppEnergy", "WhForward", "WhReverse" } },
            { 99, 3,
                { "PActiva", "PReactiva", "PAparente", "DistPower", "PowerFactor", "DPF",
                    "CosPhi" } },
            { 126, 3, { "HarmDist", "UnbPower", "EffFactor" } },
            { 138, 3,
                { "ActUnbal", "ActUnbalAngle", "ReactUnbal", "ReactUnbalAngle", "IndUnbal",
                    "IndUnbalAngle", "CapUnbal", "CapUnbalAngle", "TotalUnbal",
                    "TotalUnbalAngle" } },
            { 168, 3, { "Active", "Reactive", "Unbalance", "Harmonic", "Neutral", "Total" } },
            { 186, 3, { "Mains1V3s", "Mains2V3s", "Mains1", "Mains2" } },
            { 198, 3, { "EventProf" } },
            { 201, 8, { "Transient" } },
            { 209, 8, { "Waveform" } },
            { 217, 3, { "Inrush" } },
            { 220, 8, { "WaveEvent" } },
        };
        std::array<std::string, kSize> n {};
        for (const NameBlock& block : blocks) {
            int slot = block.first;
            for (const char* stem : block.stems)
                for (int d = 0; d < block.digits; ++d)
                    n[std::size_t(slot++)] = std::string("Color") + stem + char('0' + d);
        }
        return n;
    }();
    return names;
}

// What the start gives a slot before the stored values are read: its default, except the
// forward and reverse energy, which start unset (their first chart gives them their default),
// and the slots no dialog button edits (the average of the inrush current, transient channels
// 2-8), which keep what they hold.
std::uint32_t startColor(int slot, std::uint32_t held)
{
    if (slot >= 93 && slot <= 98)
        return kNone;
    if (slot == 218 || kDefaults[std::size_t(slot)] == kNone)
        return held;
    return kDefaults[std::size_t(slot)];
}

// Channels 4-8 of the transients are read but never written back.
bool savedSlot(int slot)
{
    return !valueNames()[std::size_t(slot)].empty() && (slot < 204 || slot > 208);
}

} // namespace

std::uint32_t DefaultColor(int slot)
{
    return slot >= 0 && slot < kSize ? kDefaults[std::size_t(slot)] : kNone;
}

const char* ColorValueName(int slot)
{
    return slot >= 0 && slot < kSize ? valueNames()[std::size_t(slot)].c_str() : "";
}

void LoadColorTable(ColorTableSpan table, QSettings& settings)
{
    settings.beginGroup(QString::fromLatin1(platform::ColorGroup));
    for (int slot = 0; slot < kSize; ++slot) {
        const std::string& name = valueNames()[std::size_t(slot)];
        if (name.empty())
            continue;
        std::uint32_t& entry = table[std::size_t(slot)];
        entry = startColor(slot, entry);
        bool ok = false;
        const qulonglong stored = settings.value(QString::fromStdString(name)).toULongLong(&ok);
        if (ok && stored <= 0xFFFFFFFFull)
            entry = std::uint32_t(stored);
    }
    settings.endGroup();
}

void SaveColorTable(
    std::span<const std::uint32_t, charts::kColorTableSize> table, QSettings& settings)
{
    settings.beginGroup(QString::fromLatin1(platform::ColorGroup));
    for (int slot = 0; slot < kSize; ++slot)
        if (savedSlot(slot))
            settings.setValue(QString::fromStdString(valueNames()[std::size_t(slot)]),
                qulonglong(table[std::size_t(slot)]));
    settings.endGroup();
}

} // namespace prefs
