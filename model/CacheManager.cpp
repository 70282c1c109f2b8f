#include "model/CacheManager.h"

#include "model/RecordKinds.h"
#include "model/RecordList.h"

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

CacheManager::CacheManager(double from, double to, const qz::vector* records)
    : from_(from), to_(to), records_(records)
{
}

CacheManager::~CacheManager() = default;

template<class T> std::span<const T> CacheManager::Get(std::uint8_t tag)
{
    Load(tag);
    auto& family = FamilyOf<T>();
    const auto found = family.find(tag);
    return found == family.end() ? std::span<const T> {} : std::span<const T>(found->second);
}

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
    if (at.count == 0)
        return;
    platform::LargeVector<T>& entry = family[tag];
    entry.reserve(at.count);
    for (std::uint32_t i = at.first; i <= at.last; ++i)
        if (records_->Item(i).kindTag == tag)
            entry.push_back(static_cast<const T&>(*records_->Get(i)));
}

CacheManager::Positions CacheManager::PositionsOf(std::uint8_t tag) const
{
    if (records_->CountOfKind(tag) == 0)
        return {};
    const int first = records_->FirstIndexFrom(from_);
    const int last = records_->LastIndexUntil(to_);
    // The searches give 0 also when nothing qualifies: a window after every record, or before
    // every record, holds nothing.
    if (first == 0 && !(records_->Get(0)->time >= from_))
        return {};
    if (last == 0 && !(records_->Get(0)->time <= to_))
        return {};
    Positions at { std::uint32_t(first), std::uint32_t(last), 0 };
    for (int i = first; i <= last; ++i)
        at.count += records_->Item(std::uint32_t(i)).kindTag == tag;
    return at;
}

MedidaWindow CacheManager::ReadMedida(std::uint8_t tag) const
{
    if (CacheFamilyOf(tag) != CacheFamily::Medida)
        return {};
    const auto& family = std::get<Family<Medida>>(families_);
    if (const auto held = family.find(tag); held != family.end() && !held->second.empty())
        return std::span<const Medida>(held->second);
    const Positions at = PositionsOf(tag);
    return at.count == 0 ? MedidaWindow()
                         : MedidaWindow(*records_, at.first, at.last, tag, at.count);
}

std::span<const Medida> CacheManager::GetMedida(std::uint8_t tag)
{
    return Get<Medida>(tag);
}
std::span<const UnbalanceVn> CacheManager::GetUnbalanceVn(std::uint8_t tag)
{
    return Get<UnbalanceVn>(tag);
}
std::span<const Dip> CacheManager::GetDip(std::uint8_t tag)
{
    return Get<Dip>(tag);
}
std::span<const Pst> CacheManager::GetPst(std::uint8_t tag)
{
    return Get<Pst>(tag);
}
std::span<const Espectro> CacheManager::GetEspectro(std::uint8_t tag)
{
    return Get<Espectro>(tag);
}
std::span<const VHarm> CacheManager::GetVHarm(std::uint8_t tag)
{
    return Get<VHarm>(tag);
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
}
