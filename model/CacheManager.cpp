#include "model/CacheManager.h"

#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/TimeWindow.h"

#include <type_traits>

namespace {

// Calls f.template operator()<T>() with the class of the tag's cache family, its layout's
// class; nothing for a kind that is not cached.
template<class F> void WithFamilyClass(std::uint8_t tag, F&& f)
{
    if (CacheFamilyOf(tag) == CacheFamily::None)
        return;
    withRecordType(tag, [&]<class T>() {
        if constexpr (DescriptionOf<T>::cached)
            f.template operator()<typename DescriptionOf<T>::Class>();
    });
}

} // namespace

CacheManager::CacheManager(
    double from, double to, const qz::vector* records, bool gapsOnEveryChannel)
    : from_(from), to_(to), records_(records), gapsOnEveryChannel_(gapsOnEveryChannel)
{
}

CacheManager::~CacheManager() = default;

void CacheManager::Load(std::uint8_t tag)
{
    WithFamilyClass(tag, [&]<class T>() { Copy<T>(tag); });
}

template<class T> void CacheManager::Copy(std::uint8_t tag)
{
    auto& family = FamilyOf<T>();
    const auto held = family.find(tag);
    if (held != family.end() && !held->second.empty())
        return;
    const Positions at = PositionsOf(tag);
    // Only the kinds drawn as stairs are read with their leading record.
    constexpr bool stairs = std::is_same_v<T, Medida> || std::is_same_v<T, UnbalanceVn> ||
        std::is_same_v<T, Pst> || std::is_same_v<T, VHarm>;
    const std::int64_t lead = stairs ? LeadPosition(tag) : -1;
    // An interval begun before the window that lasts into it is the window's too.
    const std::vector<std::uint32_t> reaching =
        std::is_same_v<T, Interrupcion> ? ReachingInPositions(tag) : std::vector<std::uint32_t>();
    if (at.count == 0 && lead < 0 && reaching.empty())
        return;
    platform::LargeVector<T>& entry = family[tag];
    entry.reserve(at.count + (lead >= 0) + reaching.size());
    if (lead >= 0) {
        entry.push_back(static_cast<const T&>(*records_->Get(std::uint32_t(lead))));
        if constexpr (std::is_base_of_v<Medida, T>)
            entry.back().keepChannels(LeadChannels(tag));
        else
            entry.back().channelMask = LeadChannels(tag);
        ledCopies_.insert(tag);
    }
    for (const std::uint32_t i : reaching)
        entry.push_back(static_cast<const T&>(*records_->Get(i)));
    for (std::uint32_t i = at.first; at.count > 0 && i <= at.last; ++i)
        if (records_->Item(i).kindTag == tag)
            entry.push_back(static_cast<const T&>(*records_->Get(i)));
}

std::int64_t CacheManager::LeadPosition(std::uint8_t tag) const
{
    if (const auto known = leads_.find(tag); known != leads_.end())
        return known->second;
    std::int64_t& lead = leads_[tag];
    lead = -1;
    const std::uint32_t count = records_->Count();
    if (records_->CountOfKind(tag) == 0)
        return lead;
    std::uint32_t first = std::uint32_t(records_->FirstIndexFrom(from_));
    // The search gives 0 also when every record lies before the window.
    if (first == 0 && !TimeAtOrAfter(records_->Get(0)->time, from_))
        first = count;
    // Only a later record of the kind ends the step into the window: after the log's last one
    // nothing holds, and one at the window's start needs no lead.
    std::uint32_t next = first;
    // The channels a period without measurements ended before the window's start.
    std::uint8_t ended = 0;
    for (; next < count && records_->Item(next).kindTag != tag; ++next)
        if (const std::uint8_t gap = gapChannels(next);
            gap != 0 && !TimeAfter(records_->Get(next)->time, from_))
            ended |= gap;
    if (next == count || !TimeAfter(records_->Get(next)->time, from_))
        return lead;
    // Nor does a record hold inside a period without measurements that the window starts in,
    // wherever the record lies.
    for (const std::uint32_t i : ReachingInPositions(SinMedidas::KindTag))
        ended |= gapChannels(i);
    // A record holds only up to a period without measurements that follows it, on the period's
    // channel: the others hold on through it.
    for (std::uint32_t i = first; i > 0 && ended != 0xFF; --i) {
        if (records_->Item(i - 1).kindTag == tag) {
            const std::uint8_t own = records_->Get(i - 1)->channelMask;
            const auto kept = std::uint8_t(own & ~ended);
            // A record that names no channel holds for none once a period ended.
            if (ended != 0 && kept == 0)
                return lead;
            leadChannels_[tag] = kept;
            return lead = std::int64_t(i - 1);
        }
        ended |= gapChannels(i - 1);
    }
    return lead;
}

std::uint8_t CacheManager::LeadChannels(std::uint8_t tag) const
{
    LeadPosition(tag);
    const auto found = leadChannels_.find(tag);
    return found == leadChannels_.end() ? 0 : found->second;
}

std::uint8_t CacheManager::gapChannels(std::uint32_t index) const
{
    if (records_->Item(index).kindTag != SinMedidas::KindTag)
        return 0;
    if (gapsOnEveryChannel_)
        return 0xFF;
    const unsigned channel = static_cast<const Interrupcion&>(*records_->Get(index)).channel;
    return channel < 8 ? std::uint8_t(1u << channel) : std::uint8_t(0xFF);
}

std::vector<std::uint32_t> CacheManager::ReachingInPositions(std::uint8_t tag) const
{
    if (const auto known = reaching_.find(tag); known != reaching_.end())
        return known->second;
    std::vector<std::uint32_t>& reaching = reaching_[tag];
    if (records_->CountOfKind(tag) == 0 || records_->IsEmpty())
        return reaching;
    const std::uint32_t count = records_->Count();
    std::uint32_t first = std::uint32_t(records_->FirstIndexFrom(from_));
    if (first == 0 && !TimeAtOrAfter(records_->Get(0)->time, from_))
        first = count;
    // However long ago an interval began, it may reach into the window: the kind tags are read
    // from the compact index, a record only for the kind's own entries.
    for (std::uint32_t i = 0; i < first; ++i) {
        if (records_->Item(i).kindTag != tag)
            continue;
        const auto& interval = static_cast<const Interrupcion&>(*records_->Get(i));
        if (TimeBefore(interval.time, from_) && TimeAfter(interval.time + interval.duration, from_))
            reaching.push_back(i);
    }
    return reaching;
}

std::vector<double> CacheManager::StairEnds(std::uint8_t channels) const
{
    if (!windowGaps_) {
        windowGaps_.emplace();
        const Positions at = PositionsOf(SinMedidas::KindTag);
        for (std::uint32_t i = at.first; at.count > 0 && i <= at.last; ++i)
            if (const std::uint8_t gap = gapChannels(i); gap != 0)
                windowGaps_->emplace_back(records_->Get(i)->time, gap);
    }
    std::vector<double> ends;
    for (const auto& [time, gap] : *windowGaps_)
        if (channels == 0 || (gap & channels) != 0)
            ends.push_back(time);
    return ends;
}

const Base* CacheManager::RecordBefore(std::uint8_t tag) const
{
    const std::int64_t at = LeadPosition(tag);
    return at < 0 ? nullptr : records_->Get(std::uint32_t(at));
}

CacheManager::Positions CacheManager::PositionsOf(std::uint8_t tag) const
{
    if (records_->CountOfKind(tag) == 0)
        return {};
    const int first = records_->FirstIndexFrom(from_);
    const int last = records_->LastIndexUntil(to_);
    // The searches give 0 also when nothing qualifies: a window after every record, or before
    // every record, holds nothing.
    if (first == 0 && !TimeAtOrAfter(records_->Get(0)->time, from_))
        return {};
    if (last == 0 && !TimeAtOrBefore(records_->Get(0)->time, to_))
        return {};
    Positions at { std::uint32_t(first), std::uint32_t(last), 0 };
    for (int i = first; i <= last; ++i)
        at.count += records_->Item(std::uint32_t(i)).kindTag == tag;
    return at;
}

MedidaWindow CacheManager::ReadMedida(std::uint8_t tag, Lead lead) const
{
    if (CacheFamilyOf(tag) != CacheFamily::Medida)
        return {};
    const auto& family = std::get<Family<Medida>>(families_);
    if (const auto held = family.find(tag); held != family.end() && !held->second.empty()) {
        const std::span<const Medida> copies(held->second);
        return lead == Lead::RecordBefore ? copies : copies.subspan(LeadCount(tag));
    }
    Positions at = PositionsOf(tag);
    int leadMask = -1;
    if (const std::int64_t before = lead == Lead::RecordBefore ? LeadPosition(tag) : -1;
        before >= 0) {
        if (at.count == 0)
            at.last = std::uint32_t(before);
        at.first = std::uint32_t(before);
        ++at.count;
        leadMask = LeadChannels(tag);
    }
    return at.count == 0 ? MedidaWindow()
                         : MedidaWindow(*records_, at.first, at.last, tag, at.count, leadMask);
}

std::span<const Medida> CacheManager::GetMedida(std::uint8_t tag, Lead lead)
{
    return Get<Medida>(tag, lead);
}
std::span<const UnbalanceVn> CacheManager::GetUnbalanceVn(std::uint8_t tag, Lead lead)
{
    return Get<UnbalanceVn>(tag, lead);
}
std::span<const Dip> CacheManager::GetDip(std::uint8_t tag)
{
    return Get<Dip>(tag);
}
std::span<const Pst> CacheManager::GetPst(std::uint8_t tag, Lead lead)
{
    return Get<Pst>(tag, lead);
}
std::span<const Espectro> CacheManager::GetEspectro(std::uint8_t tag)
{
    return Get<Espectro>(tag);
}
std::span<const VHarm> CacheManager::GetVHarm(std::uint8_t tag, Lead lead)
{
    return Get<VHarm>(tag, lead);
}
std::span<const Interrupcion> CacheManager::GetInterrupcion(std::uint8_t tag)
{
    return Get<Interrupcion>(tag);
}
std::span<const VRT> CacheManager::GetVRT(std::uint8_t tag)
{
    return Get<VRT>(tag);
}
std::span<const Transitorio> CacheManager::GetTransitorio(std::uint8_t tag)
{
    return Get<Transitorio>(tag);
}

void CacheManager::Release(std::uint8_t tag)
{
    WithFamilyClass(tag, [&]<class T>() { FamilyOf<T>().erase(tag); });
    ledCopies_.erase(tag);
}
