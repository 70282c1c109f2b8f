#pragma once

#include "model/Records.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace qz {
class vector;
}

// Copies of the records of one log that lie in one time window, made per kind on the first
// request and kept until the kind is released or the cache destroyed. Families by record
// class, within a family by kind tag. The cache owns every copy; the log's own records are
// never handed out.
class CacheManager {
public:
    CacheManager(double from, double to, const qz::vector* records);
    ~CacheManager();
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    // Copies the window's records of one kind unless they are already held, the kind is not
    // cached or the list has none of it.
    void Load(std::uint8_t tag);

    // The copies of one kind (loaded first when needed); empty for a kind of another family.
    std::vector<Medida*> GetMedida(std::uint8_t tag);
    std::vector<UnbalanceVn*> GetUnbalanceVn(std::uint8_t tag);
    std::vector<Dip*> GetDip(std::uint8_t tag);
    std::vector<Pst*> GetPst(std::uint8_t tag);
    std::vector<Espectro*> GetEspectro(std::uint8_t tag);
    std::vector<VHarm*> GetVHarm(std::uint8_t tag);
    std::vector<Interrupcion*> GetInterrupcion(std::uint8_t tag);
    std::vector<VRT*> GetVRT(std::uint8_t tag);
    std::vector<Transitorio*> GetTransitorio(std::uint8_t tag);

    // Frees the copies of one kind, so the next request copies it again.
    void Release(std::uint8_t tag);
    // Frees one copy with the class of its tag's family; other records are left alone.
    static void DeleteCopy(Base* record);

    double From() const { return from_; }
    double To() const { return to_; }

private:
    template<class T> using Family = std::map<std::uint8_t, std::vector<T*>>;

    template<class T> Family<T>& FamilyOf() { return std::get<Family<T>>(families_); }
    template<class T> std::vector<T*> Get(std::uint8_t tag);
    template<class T> void Copy(std::uint8_t tag);

    double from_;
    double to_;
    const qz::vector* records_;
    std::tuple<Family<Medida>, Family<UnbalanceVn>, Family<Pst>, Family<Espectro>, Family<Dip>,
        Family<VHarm>, Family<VRT>, Family<Transitorio>, Family<PerfilRMS>, Family<Interrupcion>,
        Family<InrushCurrent>, Family<EventoVelka>>
        families_;
};
