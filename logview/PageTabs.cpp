/*
 * Turns the record counts of a read log into what its pages show. DecideTabs runs the tab rules of
 * the Pages table, which can query the counts through TabInputs and the predicates here;
 * ShownByRecords applies the same predicates to single controls. The counts are only read, and the
 * one lasting state is the control list ControlsOf builds on its first call.
 */
#include "logview/PageTabs.h"

#include "logview/PageTable.h"
#include "model/KindFacts.h"

#include <algorithm>
#include <vector>

bool AnyCounted(const RecordCountArray& counts, std::initializer_list<Counter> counters)
{
    return std::any_of(counters.begin(), counters.end(), [&](Counter c) { return counts[c] > 0; });
}

bool KindCounted(const RecordCountArray& counts, std::uint8_t tag)
{
    // A negative slot means the kind lacks that counter; it must be tested before the cast, which
    // would turn -1 into a huge index.
    const KindCounters c = FactsOf(tag).counters();
    for (int counter : { c.all, c.voltage, c.current })
        if (counter >= 0 && counts[std::size_t(counter)] > 0)
            return true;
    return false;
}

bool AnyBoxedOn(const RecordCountArray& counts, KindPage page)
{
    const auto tags = KindsOnPage(page);
    return std::any_of(
        tags.begin(), tags.end(), [&](std::uint8_t tag) { return KindCounted(counts, tag); });
}

std::int64_t CountOfMark(const RecordCountArray& counts, EventMark mark)
{
    // Kinds can share a counter: if two marked kinds use one that holds 5, the second is skipped
    // and the total stays 5, not 10.
    std::array<bool, CounterSlots> seen {};
    std::int64_t total = 0;
    for (std::uint8_t tag : KindsMarked(mark)) {
        const int counter = FactsOf(tag).counters().all;
        if (counter < 0 || seen[std::size_t(counter)])
            continue;
        seen[std::size_t(counter)] = true;
        total += counts[std::size_t(counter)];
    }
    return total;
}

bool AnyLoss(const RecordCountArray& counts)
{
    return std::any_of(LossModes.begin(), LossModes.end(), [&](const auto& mode) {
        return std::any_of(mode.begin(), mode.end(), [&](Counter c) { return counts[c] > 0; });
    });
}

bool HasVoltsAmps(const RecordCountArray& counts)
{
    return AnyCounted(counts,
        { CountMedidaV, CountMedidaA, CountMedidaHalfCycleV, CountMedidaHalfCycleA,
            CountMedidaPeakV, CountMedidaPeakA, CountMedidaCrestFactorV, CountMedidaCrestFactorA,
            CountMedidaFundV, CountMedidaFundA, CountRMSVoltPhN, CountRMSVoltPhPh, CountRMSCurrent,
            CountMedidaPhiV, CountMedidaPhiA, CountVoltTol, CountVoltMod, CountVin, CountVout,
            CountAin, CountAout });
}

TabChoices DecideTabs(const TabInputs& in)
{
    // Zero-initialised entries equal Keep, so a page without a rule leaves its tab alone.
    TabChoices tabs {};
    for (std::size_t p = 0; p < tabs.size(); ++p)
        if (const TabRule rule = Pages[p].tab)
            tabs[p] = rule(in);
    return tabs;
}

std::span<const PageControlSpec> ControlsOf(int page)
{
    // Built once and never altered afterwards, so the returned spans stay valid.
    static const auto kControls = [] {
        std::array<std::vector<PageControlSpec>, LogPage::Count> controls;
        for (std::size_t p = 0; p < controls.size(); ++p) {
            const PageInfo& info = Pages[p];
            controls[p].assign(info.controls.begin(), info.controls.end());
            // Kind boxes follow the page's fixed controls.
            for (std::uint8_t tag : KindsOnPage(info.boxedKinds)) {
                const PageBox& box = FactsOf(tag).pageBox;
                controls[p].push_back({ ControlKind::Check, box.name, box.caption, {}, tag });
            }
        }
        return controls;
    }();
    if (page < 0 || page >= LogPage::Count)
        return {};
    return kControls[std::size_t(page)];
}

std::optional<bool> ShownByRecords(const PageControlSpec& control, const RecordCountArray& counts)
{
    // A boxed kind decides alone; shownBy is then not consulted.
    if (control.boxedKind)
        return KindCounted(counts, *control.boxedKind);
    // No value means the records have no say, unlike false, which means none were counted.
    if (control.shownBy.size() == 0)
        return std::nullopt;
    return AnyCounted(counts, control.shownBy);
}
