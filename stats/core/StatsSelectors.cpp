#include "stats/core/StatsSelectors.h"

#include "model/KindFacts.h"
#include "model/RecordKinds.h"
#include "texts/PhaseLists.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace stats {

namespace {

// The list items of the kinds' rows, by their position.
std::vector<ParameterItem> itemsOfRows()
{
    struct Placed {
        int position;
        ParameterItem item;
    };
    std::vector<Placed> placed;
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const StatsListing& l = FactsOf(std::uint8_t(tag)).statsListing;
        if (!l.listed())
            continue;
        const auto kind = std::uint8_t(tag);
        const auto unit = [](const char* u) {
            return u ? std::string_view(u) : std::string_view();
        };
        if (l.currentLabel) {
            placed.push_back({ l.position, { l.label, kind, CountSide::Voltage, unit(l.unit) } });
            placed.push_back(
                { l.position, { l.currentLabel, kind, CountSide::Current, unit(l.currentUnit) } });
        } else {
            placed.push_back({ l.position,
                { l.label, kind, l.eitherSide ? CountSide::Either : CountSide::All,
                    unit(l.unit) } });
        }
    }
    std::stable_sort(placed.begin(), placed.end(),
        [](const Placed& a, const Placed& b) { return a.position < b.position; });
    std::vector<ParameterItem> items;
    for (const Placed& p : placed)
        items.push_back(p.item);
    return items;
}

const std::vector<ParameterItem>& items()
{
    static const std::vector<ParameterItem> list = itemsOfRows();
    return list;
}

constexpr int Canal12 = 8;

// The channels the first item of the list whose text is `text` offers.
StatsPhases phasesOfText(std::string_view text, const StatsTexts& texts)
{
    for (const ParameterItem& item : items()) {
        if (parameterText(item.label, texts) != text)
            continue;
        if (item.side == CountSide::Voltage)
            return StatsPhases::Voltages;
        if (item.side == CountSide::Current)
            return StatsPhases::Currents;
        return FactsOf(item.kind).statsListing.phases;
    }
    return StatsPhases::None;
}

bool oneOf(
    std::string_view text, const StatsTexts& texts, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(),
        [&](std::string_view n) { return parameterText(n, texts) == text; });
}

class PhaseBuilder {
public:
    // `phaseNames`: the first three voltage slots are named phase to neutral whatever the wiring.
    PhaseBuilder(const SelectorContext& c, FlagPage page, bool phaseNames = false)
        : c_(c), page_(page), phaseNames_(phaseNames)
    {
    }

    // A slot from a channel box: listed when its flag (and the record mask bit, when asked) is
    // set and its caption carries the mark.
    void add(int slot, int box, bool needMask = false, int maskBit = -1)
    {
        if (!allowed(slot, needMask, maskBit))
            return;
        if (auto text =
                phaseEntryText(c_.channelCaptions[std::size_t(namingBox(slot, box))], slot >= 4))
            entries_.push_back({ std::move(*text), slot });
    }
    void addTotal(bool needMask)
    {
        if (allowed(3, needMask, 3))
            entries_.push_back({ c_.texts->caption("CadenaTotal"), 3 });
    }
    void addMaskOnly(int slot, int box)
    {
        if (c_.firstRecordMask & (1U << unsigned(slot)))
            if (auto text =
                    phaseEntryText(c_.channelCaptions[std::size_t(namingBox(slot, box))], false))
                entries_.push_back({ std::move(*text), slot });
    }
    void addTotalMaskOnly()
    {
        if (c_.firstRecordMask & (1U << 3U))
            entries_.push_back({ c_.texts->caption("CadenaTotal"), 3 });
    }
    std::vector<PhaseEntry> take() { return std::move(entries_); }

private:
    // The phase-to-phase boxes name the first three voltages of a log that takes them between
    // lines, as its pages do.
    int namingBox(int slot, int box) const
    {
        return c_.phaseToPhaseWiring && !phaseNames_ && slot < 3 && box == slot ? Canal12 + slot
                                                                                : box;
    }

    bool allowed(int slot, bool needMask, int maskBit) const
    {
        if (!c_.pageFlag || !c_.pageFlag(page_, slot))
            return false;
        const int bit = maskBit < 0 ? slot : maskBit;
        return !needMask || (c_.firstRecordMask & (1U << unsigned(bit))) != 0;
    }

    const SelectorContext& c_;
    FlagPage page_;
    bool phaseNames_;
    std::vector<PhaseEntry> entries_;
};

} // namespace

std::span<const ParameterItem> parameterItems()
{
    return items();
}

std::string parameterText(std::string_view label, const StatsTexts& texts)
{
    if (label == "NormalPeriodVoltage")
        return texts.caption("RBNormalPeriod") + " " + texts.caption("CadenaVoltage");
    if (label == "NormalPeriodCurrent")
        return texts.caption("RBNormalPeriod") + " " + texts.caption("CadenaCurrent");
    return texts.caption(label);
}

std::vector<ParameterEntry> parameterList(
    const RecordCount& count, bool medidaPhaseToPhase, const StatsTexts& texts)
{
    std::vector<ParameterEntry> list;
    for (const ParameterItem& item : items()) {
        std::uint8_t kind = item.kind;
        bool present = false;
        if (item.side == CountSide::Either)
            present = count(kind, CountSide::Voltage) > 0 || count(kind, CountSide::Current) > 0;
        else
            present = count(kind, item.side) > 0;
        // Voltages taken between lines list as the phase-to-phase RMS voltage they are.
        if (medidaPhaseToPhase && item.kind == Medida::KindTag && item.side == CountSide::Voltage)
            present = false;
        if (medidaPhaseToPhase && item.kind == RMSVoltPhPh::KindTag) {
            present = count(Medida::KindTag, CountSide::Voltage) > 0;
            kind = Medida::KindTag;
        }
        if (present)
            list.push_back({ parameterText(item.label, texts), kind, item.unit });
    }
    return list;
}

KindGroup kindGroupOf(std::uint8_t kind)
{
    return FactsOf(kind).statsGroup;
}

std::optional<std::string> phaseEntryText(std::string_view caption, bool current)
{
    const std::size_t mark = caption.find(current ? "(A)" : "(V)");
    if (mark == std::string_view::npos)
        return std::nullopt;
    return std::string(caption.substr(0, mark));
}

std::vector<int> harmonicOrders(std::uint8_t kind, Instrument type, int appMode)
{
    const auto range = [](int first, int last) {
        std::vector<int> orders;
        for (int n = first; n <= last; ++n)
            orders.push_back(n);
        return orders;
    };
    const bool analyser = type == Instrument::AnalyserLogStore || type == Instrument::AnalyserQ56;
    if (analyser)
        return appMode == 1 ? range(2, 25) : range(0, 50);
    if (kind != WHarm::KindTag) {
        if (type == Instrument::ClampMeter582)
            return range(0, 40);
        if (type == Instrument::Logger6280)
            return range(1, 25);
    }
    return range(0, 50);
}

SelectorPlan prepareSelectors(std::uint8_t kind, std::string_view text, const SelectorContext& c)
{
    const StatsTexts& texts = *c.texts;
    SelectorPlan plan;
    const auto refill = [&](FlagPage page, auto&& fill) {
        PhaseBuilder b(c, page, kind == RMSVoltPhN::KindTag && c.rmsPhaseToNeutralNames);
        fill(b);
        plan.phases = b.take();
        plan.phaseEnabled = true;
    };
    const auto series = [&](int item, bool enabled) {
        plan.seriesItem = item;
        plan.seriesEnabled = enabled;
    };
    const bool averagedEnergy =
        c.instrumentType == Instrument::AnalyserLogStore && (c.appMode == 15 || c.appMode == 0);

    switch (kindGroupOf(kind)) {
    case KindGroup::VoltsAmps: {
        const StatsPhases phases = phasesOfText(text, texts);
        refill(FlagPage::VoltsAmps, [&](PhaseBuilder& b) {
            switch (phases) {
            case StatsPhases::Voltages:
                for (int s = 0; s < 4; ++s)
                    b.add(s, s);
                break;
            case StatsPhases::LineVoltages:
                for (int s = 0; s < 3; ++s)
                    b.add(s, Canal12 + s);
                break;
            case StatsPhases::LineVoltageOutputs:
                // Named as the page's boxes and charts name the output voltages.
                for (int s = 0; s < 3; ++s)
                    b.add(s, s);
                break;
            case StatsPhases::Currents:
            case StatsPhases::CurrentOutputs: {
                const int last = phases == StatsPhases::CurrentOutputs ? 6 : 7;
                for (int s = 4; s <= last; ++s)
                    b.add(s, s);
                break;
            }
            case StatsPhases::None:
                break;
            }
        });
        series(
            2, phases != StatsPhases::LineVoltageOutputs && phases != StatsPhases::CurrentOutputs);
        break;
    }
    case KindGroup::Single:
        plan.phaseItem = 0;
        plan.phaseEnabled = false;
        series(2, true);
        break;
    case KindGroup::Power:
        refill(FlagPage::Power, [](PhaseBuilder& b) {
            for (int s = 0; s < 3; ++s)
                b.add(s, s, true);
            b.addTotal(true);
        });
        series(2, true);
        break;
    case KindGroup::Unprepared:
        refill(FlagPage::Power, [](PhaseBuilder& b) {
            for (int s = 0; s < 3; ++s)
                b.addMaskOnly(s, s);
            b.addTotalMaskOnly();
        });
        series(2, true);
        break;
    case KindGroup::Flicker:
        refill(FlagPage::Flicker, [](PhaseBuilder& b) {
            for (int s = 0; s < 4; ++s)
                b.add(s, s);
        });
        series(2, true);
        break;
    case KindGroup::Energy:
        refill(FlagPage::Energy, [](PhaseBuilder& b) {
            for (int s = 0; s < 3; ++s)
                b.add(s, s);
            b.addTotal(false);
        });
        series(averagedEnergy ? 2 : 3, false);
        break;
    case KindGroup::ForwardReverse:
        plan.phaseItem = 1;
        plan.phaseEnabled = true;
        series(3, false);
        break;
    case KindGroup::Mains:
        refill(FlagPage::MainsSignalling, [](PhaseBuilder& b) {
            for (int s = 0; s < 4; ++s)
                b.add(s, s);
        });
        series(2, true);
        break;
    case KindGroup::KFactorA:
        refill(FlagPage::Harmonics, [&](PhaseBuilder& b) {
            if (oneOf(text, texts, { "CadenaKFactorA" }))
                for (int s = 4; s < 8; ++s)
                    b.add(s, s);
        });
        series(2, true);
        break;
    case KindGroup::Thd:
        refill(FlagPage::Harmonics, [&](PhaseBuilder& b) {
            if (!oneOf(text, texts, { "CadenaTHD" }))
                return;
            for (int s = 0; s < 8; ++s)
                b.add(s, s);
        });
        series(2, true);
        break;
    case KindGroup::VoltageHarmonics:
        refill(FlagPage::Harmonics, [&](PhaseBuilder& b) {
            for (int s = 0; s < 4; ++s)
                b.add(s, s, true);
        });
        series(2, false);
        plan.orders = harmonicOrders(kind, c.instrumentType, c.appMode);
        break;
    case KindGroup::CurrentHarmonics:
        refill(FlagPage::Harmonics, [](PhaseBuilder& b) {
            for (int s = 4; s < 8; ++s)
                b.add(s, s, true, s - 4);
        });
        series(2, false);
        plan.orders = harmonicOrders(kind, c.instrumentType, c.appMode);
        break;
    case KindGroup::PowerHarmonics:
        plan.phaseItem = 1;
        plan.phaseEnabled = true;
        series(2, false);
        plan.orders = harmonicOrders(kind, c.instrumentType, c.appMode);
        break;
    case KindGroup::None:
        break;
    }
    return plan;
}

std::optional<SeriesPreset> seriesAfterPhase(std::uint8_t kind, Instrument type, int appMode)
{
    switch (kindGroupOf(kind)) {
    case KindGroup::Flicker:
        if (kind == DVV::KindTag)
            return std::nullopt;
        return SeriesPreset { 0, false };
    case KindGroup::Energy:
    case KindGroup::ForwardReverse:
        return SeriesPreset {
            type == Instrument::AnalyserLogStore && (appMode == 15 || appMode == 0) ? 2 : 3, false
        };
    case KindGroup::VoltageHarmonics:
    case KindGroup::CurrentHarmonics:
    case KindGroup::PowerHarmonics:
        return SeriesPreset { 2, false };
    default:
        if (kind == Vout::KindTag || kind == Aout::KindTag)
            return SeriesPreset { 2, false };
        return std::nullopt;
    }
}

int phaseSlot(
    std::string_view phase, std::string_view parameter, std::uint8_t kind, const StatsTexts& texts)
{
    for (const char* mark : { "(V)", "(A)" }) {
        const std::size_t at = phase.find(mark);
        if (at != std::string_view::npos)
            phase = phase.substr(0, at);
    }
    while (!phase.empty() && phase.back() == ' ')
        phase.remove_suffix(1);

    int index = 3;
    for (int n = 0; n < 3 && index == 3; ++n)
        for (std::string_view list : ::texts::kPhaseListNames)
            if (!phase.empty() && texts.line(list, n) == phase) {
                index = n;
                break;
            }

    const auto contains = [&](std::string_view name) {
        const std::string caption = texts.caption(name);
        return !caption.empty() && parameter.find(caption) != std::string_view::npos;
    };
    for (std::string_view name : { "CadenaCurrent", "CadenaAmpsHarmonics", "CadenaHalfCycleCurrent",
             "CadenaARms", "CadenaKFactorA", "CadenaAIn", "CadenaAOut" })
        if (contains(name))
            return index + 4;
    if (kindGroupOf(kind) == KindGroup::Thd && contains("CadenaTHD")) {
        const bool neutralMark =
            phase.size() > 1 && phase.substr(1).find('N') != std::string_view::npos;
        bool voltageName = neutralMark;
        for (char naming : { 'E', 'U' }) {
            const auto named = [&](::texts::PhaseList list, int n) {
                return !phase.empty() &&
                    texts.line(::texts::phaseListName(list, naming), n) == phase;
            };
            for (int n = 0; n < 4; ++n)
                voltageName = voltageName || named(::texts::PhaseList::Voltages, n);
            for (int n = 0; n < 3; ++n)
                voltageName = voltageName || named(::texts::PhaseList::DeltaVoltages, n);
        }
        return voltageName ? index : index + 4;
    }
    return index;
}

std::optional<int> orderFromText(std::string_view text)
{
    if (text.size() < 2 || text[0] != 'H')
        return std::nullopt;
    int order = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), order);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return order;
}

} // namespace stats
