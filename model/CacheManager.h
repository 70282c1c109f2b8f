#pragma once

#include "model/Records.h"
#include "platform/core/LargeBlockAllocator.h"

#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

namespace qz {
class vector;
}

// Copies of the records of one log that lie in one time window, made per kind on the first
// request and kept until the kind is released or the cache destroyed. Families by record
// class, within a family by kind tag. The copies of a kind sit by value in one array, so a
// million records are one block, not a million; the log's own records are never handed out.
class CacheManager {
public:
    CacheManager(double from, double to, const qz::vector* records);
    ~CacheManager();
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    // Copies the window's records of one kind unless they are already held, the kind is not
    // cached or the list has none of it.
    void Load(std::uint8_t tag);

    // The copies of one kind in list order (loaded first when needed); empty for a kind of
    // another family. The view stays valid until the kind is released or the cache destroyed.
    std::span<const Medida> GetMedida(std::uint8_t tag);
    std::span<const UnbalanceVn> GetUnbalanceVn(std::uint8_t tag);
    std::span<const Dip> GetDip(std::uint8_t tag);
    std::span<const Pst> GetPst(std::uint8_t tag);
    std::span<const Espectro> GetEspectro(std::uint8_t tag);
    std::span<const VHarm> GetVHarm(std::uint8_t tag);
    std::span<const Interrupcion> GetInterrupcion(std::uint8_t tag);
    std::span<const VRT> GetVRT(std::uint8_t tag);
    std::span<const Transitorio> GetTransitorio(std::uint8_t tag);

    // Frees the copies of one kind, so the next request copies it again.
    void Release(std::uint8_t tag);

    double From() const { return from_; }
    double To() const { return to_; }

private:
    // Large blocks: a new window's copies refill the pages the last window's copies left.
    template<class T> using Family = std::map<std::uint8_t, platform::LargeVector<T>>;

    template<class T> Family<T>& FamilyOf() { return std::get<Family<T>>(families_); }
    template<class T> std::span<const T> Get(std::uint8_t tag);
    template<class T> void Copy(std::uint8_t tag);

    double from_;
    double to_;
    const qz::vector* records_;
    std::tuple<Family<Medida>, Family<UnbalanceVn>, Family<Pst>, Family<Espectro>, Family<Dip>,
        Family<VHarm>, Family<VRT>, Family<Transitorio>, Family<PerfilRMS>, Family<Interrupcion>,
        Family<InrushCurrent>, Family<EventoVelka>>
        families_;
};
