#include "logwindow/PageChrome.h"

namespace {

constexpr std::int8_t K = -1; // keep
using Z = PageZoom;

// By page index. Pages 9 and 11 leave most settings to the page before them.
constexpr std::array<PageLayoutRow, 21> kRows { {
    { 0, 1, 0, 0, 0, 0, Z::Off, 0, 0, 0, 0, 0, 1, 1, 1, 1 }, // Summary
    { 0, 1, 0, 0, 0, 0, Z::Off, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, // Spreadsheet
    { 1, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 }, // Voltage and Current
    { 0, 1, 0, 0, 0, 0, Z::Off, 0, 0, 0, 0, 0, 0, 1, 0, 1 }, // Statistics
    { 0, 1, 0, 1, 0, 1, Z::Off, 0, 0, 0, 1, 0, 0, 1, 0, 1 }, // Dips and Swells
    { 0, 0, 1, 1, 1, 1, Z::Off, 1, 0, 1, 1, 1, 0, 1, 0, 1 }, // Event Profiles
    { 0, 0, 0, 1, 1, 1, Z::Transient, 1, 1, 1, 1, 1, 0, 1, 0, 1 }, // Transients
    { 1, 1, 1, 0, 0, 0, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 }, // Frequency / Unbalance
    { 1, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 }, // Power
    { K, K, K, K, K, K, Z::Keep, 1, K, K, K, K, K, K, K, 0 }, // Power Unbalance
    { 1, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 }, // Energy
    { K, 1, K, 0, 0, K, Z::Keep, 1, K, K, 1, K, K, K, K, 0 }, // Energy Losses
    { 1, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 }, // Flicker
    { 1, 1, 1, 0, 0, 0, Z::State, 0, 0, 0, 0, 0, 0, 1, 0, 0 }, // Rapid Voltage Changes
    { 1, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 }, // Mains Signaling
    { 1, 1, 1, 1, 0, 1, Z::State, 0, K, K, K, K, 0, 1, 0, 0 }, // Power Harmonics
    { 0, 1, 0, 1, 0, 1, Z::Waveform, 1, 1, 1, 1, 1, 0, 1, 0, 1 }, // Waveform
    { 0, 0, 1, 0, 1, 0, Z::Off, 1, 0, 1, 1, 1, 0, 1, 0, 1 }, // Inrush Current
    { 0, 1, 0, 0, 1, 0, Z::Screens, 0, 0, 0, 0, 0, 0, 1, 0, 1 }, // Screens
    { 1, 1, 1, 1, 0, 1, Z::State, 0, K, K, K, K, 0, 1, 0, 0 }, // Harmonics
    { 0, 0, 0, 1, 1, 1, Z::Waveform, 1, 1, 1, 1, 1, 0, 1, 0, 1 }, // Wave Event
} };

} // namespace

const PageLayoutRow& pageLayout(int page)
{
    return kRows[std::size_t(page < 0 || page > 20 ? 0 : page)];
}
