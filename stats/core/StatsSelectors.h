#pragma once
// The choices of the statistics page: which parameters a log offers, which phases, series
// and harmonic orders go with each, and which channel slot a phase name means.
#include "model/Instrument.h"
#include "model/KindColumns.h"
#include "stats/core/StatsTexts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

// Which records of a kind must exist for its item to be offered.
enum class CountSide : std::uint8_t { All, Voltage, Current, Either };

struct ParameterItem {
    std::string_view label; // caption name; NormalPeriodVoltage/Current are composed
    std::uint8_t kind;
    CountSide side;
    std::string_view unit; // " V", ...; empty: none
};

// The items of the kinds' rows, in list order.
std::span<const ParameterItem> parameterItems();

// The entry text of an item: its label's caption, or the 200 ms period caption with
// "Voltage" or "Current".
std::string parameterText(std::string_view label, const StatsTexts& texts);

struct ParameterEntry {
    std::string text;
    std::uint8_t kind;
    std::string_view unit; // of its kind's row
};

using RecordCount = std::function<int(std::uint8_t kind, CountSide side)>;

// The parameters a log offers, without the prompt. With `medidaPhaseToPhase` (a log that takes
// its voltages between lines and holds no phase-to-phase RMS records) it offers no 200 ms
// voltage and offers "Vrms ph-ph" for its 200 ms voltage records.
std::vector<ParameterEntry> parameterList(
    const RecordCount& count, bool medidaPhaseToPhase, const StatsTexts& texts);

// How the selectors are prepared for a kind: the column of its row.
using KindGroup = ::StatsGroup;

KindGroup kindGroupOf(std::uint8_t kind);

// The pages whose per-slot channel flags decide which phases are offered.
enum class FlagPage : std::uint8_t {
    VoltsAmps,
    Power,
    Flicker,
    Energy,
    MainsSignalling,
    Harmonics
};

// Captions of the main window's channel boxes: Canal1-Canal8, Canal12, Canal23, Canal31.
using ChannelCaptions = std::array<std::string, 11>;

struct SelectorContext {
    const StatsTexts* texts = nullptr;
    ChannelCaptions channelCaptions;
    std::function<bool(FlagPage, int slot)> pageFlag;
    std::uint8_t firstRecordMask = 0; // channel mask of the log's first record of the kind
    Instrument instrumentType = Instrument::Unknown;
    int appMode = 0;
    int wiring = 0;
    bool phaseToPhaseWiring = false; // the wiring names its voltages phase to phase
    // The phase-to-neutral RMS voltages are named so whatever the wiring (model/ChannelNames.h).
    bool rmsPhaseToNeutralNames = true;
};

struct PhaseEntry {
    std::string text;
    int slot;
};

// How the phase, series and order boxes are set up for a chosen parameter. Unset members
// leave the box as it is.
struct SelectorPlan {
    std::optional<std::vector<PhaseEntry>> phases; // refilled after the prompt, item 1 chosen
    std::optional<int> phaseItem; // for kept entries
    std::optional<bool> phaseEnabled;
    std::optional<int> seriesItem; // 0 prompt, 1 minimum, 2 average, 3 maximum
    std::optional<bool> seriesEnabled;
    std::vector<int> orders; // the order box is shown only when there are orders
};

SelectorPlan prepareSelectors(
    std::uint8_t kind, std::string_view parameterText, const SelectorContext& context);

// The series box after a phase was chosen; nothing for kinds that leave it to the user.
struct SeriesPreset {
    int item;
    bool enabled;
};
std::optional<SeriesPreset> seriesAfterPhase(
    std::uint8_t kind, Instrument instrumentType, int appMode);

// Orders offered for a harmonic kind; outside the defined ranges all orders the records hold.
std::vector<int> harmonicOrders(std::uint8_t kind, Instrument instrumentType, int appMode);

// The text of a phase entry: the caption before its "(V)" or "(A)" mark; no entry without it.
std::optional<std::string> phaseEntryText(std::string_view caption, bool current);

// The channel slot a phase text means for a parameter: 0-2 the phases, 3 neutral, earth,
// total or nothing chosen; current parameters add 4. For THD the phase name decides:
// phase-to-neutral, phase-to-phase and neutral-to-earth names are voltages.
int phaseSlot(std::string_view phaseText, std::string_view parameterText, std::uint8_t kind,
    const StatsTexts& texts);

// "H5" -> 5; no order for the prompt or any text that is not H and a number.
std::optional<int> orderFromText(std::string_view text);

} // namespace stats
