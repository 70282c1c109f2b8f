#pragma once

#include "model/RecordLayouts.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/core/LargeBlockAllocator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The records of one Medida-family kind in a time window, read where they lie: a cache's
// copies, or the log's own records, which are never copied. Meant for readers of values, time
// and channels only: the log's own records keep the status words that copies drop.
class MedidaWindow {
public:
    MedidaWindow() = default;
    MedidaWindow(std::span<const Medida> copies) : copies_(copies), count_(copies.size()) { }
    // The records of `tag` at positions [first, last] of the list, `count` of them; the first
    // handed with the channels `leadMask` when that is not negative.
    MedidaWindow(const qz::vector& list, std::uint32_t first, std::uint32_t last, std::uint8_t tag,
        std::size_t count, int leadMask = -1)
        : list_(&list), first_(first), last_(last), tag_(tag), count_(count), leadMask_(leadMask)
    {
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // In list order.
    template<class F> void forEach(F&& f) const
    {
        if (!list_) {
            for (const Medida& r : copies_)
                f(r);
            return;
        }
        for (std::uint32_t i = first_; count_ > 0 && i <= last_; ++i) {
            if (list_->Item(i).kindTag != tag_)
                continue;
            const Medida& r = static_cast<const Medida&>(*list_->Get(i));
            if (i == first_ && leadMask_ >= 0 && r.channelMask != leadMask_) {
                Medida held(r);
                held.keepChannels(std::uint8_t(leadMask_));
                f(static_cast<const Medida&>(held));
            } else {
                f(r);
            }
        }
    }
    bool operator==(const MedidaWindow& o) const
    {
        return copies_.data() == o.copies_.data() && list_ == o.list_ && first_ == o.first_ &&
            last_ == o.last_ && tag_ == o.tag_ && count_ == o.count_ && leadMask_ == o.leadMask_;
    }

private:
    std::span<const Medida> copies_;
    const qz::vector* list_ = nullptr;
    std::uint32_t first_ = 0;
    std::uint32_t last_ = 0;
    std::uint8_t tag_ = 0;
    std::size_t count_ = 0;
    int leadMask_ = -1;
};

// Copies of the records of one log that lie in one time window, made per kind on the first
// request and kept until the kind is released or the cache destroyed. Families by record
// class, within a family by kind tag. The copies of a kind sit by value in one array, so a
// million records are one block, not a million; the log's own records are never handed out.
class CacheManager {
public:
    // What a reader takes: the window's records alone, or led by the kind's last record before
    // the window when the kind's next record lies after the window's start. A stair's value
    // holds until the next record, so that record is what the window shows up to that one; a
    // period without measurements between it and the window's start ends it on the period's
    // channel, and the leading record comes without that channel.
    enum class Lead { None, RecordBefore };

    // gapsOnEveryChannel: the log's periods without measurements stop every channel whatever
    // channel they name (an instrument that stops measuring altogether).
    CacheManager(
        double from, double to, const qz::vector* records, bool gapsOnEveryChannel = false);
    ~CacheManager();
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    // Copies the window's records of one kind unless they are already held, the kind is not
    // cached or the list has none of it.
    void Load(std::uint8_t tag);

    // The copies of one kind in list order (loaded first when needed); empty for a kind of
    // another family. The view stays valid until the kind is released or the cache destroyed.
    std::span<const Medida> GetMedida(std::uint8_t tag, Lead lead = Lead::None);
    std::span<const UnbalanceVn> GetUnbalanceVn(std::uint8_t tag, Lead lead = Lead::None);
    std::span<const Dip> GetDip(std::uint8_t tag);
    std::span<const Pst> GetPst(std::uint8_t tag, Lead lead = Lead::None);
    std::span<const Espectro> GetEspectro(std::uint8_t tag);
    std::span<const VHarm> GetVHarm(std::uint8_t tag, Lead lead = Lead::None);
    std::span<const Interrupcion> GetInterrupcion(std::uint8_t tag);
    std::span<const VRT> GetVRT(std::uint8_t tag);
    std::span<const Transitorio> GetTransitorio(std::uint8_t tag);
    // The same for a kind of any cached layout, as T, the class of its layout's description
    // (DescriptionOf<Kind>::Class): what a reader by the layout's way to values takes.
    template<class T> std::span<const T> Get(std::uint8_t tag, Lead lead = Lead::None)
    {
        Load(tag);
        const auto& family = FamilyOf<T>();
        const auto found = family.find(tag);
        if (found == family.end())
            return {};
        const std::span<const T> held(found->second);
        return lead == Lead::RecordBefore ? held : held.subspan(LeadCount(tag));
    }

    // The window's records of a Medida-family kind without copying them: the copies when
    // they are held, else the log's own records. Empty for a kind of another family.
    MedidaWindow ReadMedida(std::uint8_t tag, Lead lead = Lead::None) const;

    // The record of `tag` that Lead::RecordBefore puts before the window's records, or none;
    // read from the log for a kind the cache does not copy too.
    const Base* RecordBefore(std::uint8_t tag) const;

    // The starts of the window's periods without measurements that end a value of `channels`
    // (a value that names no channel: every period), in time order. A stair holds a value only
    // up to such a start; a period begun before the window ends its lead instead.
    std::vector<double> StairEnds(std::uint8_t channels) const;

    // Calls f with each record of a kind of family T in the window, in list order, where it
    // lies: the held copies, else the log's own records, none of them copied.
    template<class T, class F> void Visit(std::uint8_t tag, F&& f) const
    {
        const auto& family = std::get<Family<T>>(families_);
        if (const auto held = family.find(tag); held != family.end() && !held->second.empty()) {
            for (const T& r : std::span<const T>(held->second).subspan(LeadCount(tag)))
                f(r);
            return;
        }
        // As the copies hold them: an interval begun before the window and lasting into it first.
        if constexpr (std::is_same_v<T, Interrupcion>)
            for (const std::uint32_t i : ReachingInPositions(tag))
                f(static_cast<const T&>(*records_->Get(i)));
        const Positions at = PositionsOf(tag);
        for (std::uint32_t i = at.first; at.count > 0 && i <= at.last; ++i)
            if (records_->Item(i).kindTag == tag)
                f(static_cast<const T&>(*records_->Get(i)));
    }

    // What other layers derive from the window's records, by a key of theirs: made once,
    // shared by every page drawn from this window.
    std::shared_ptr<const void>& Derived(std::uint64_t key) { return derived_[key]; }

    // Frees the copies of one kind, so the next request copies it again.
    void Release(std::uint8_t tag);

    double From() const { return from_; }
    double To() const { return to_; }

private:
    // Large blocks: a new window's copies refill the pages the last window's copies left.
    template<class T> using Family = std::map<std::uint8_t, platform::LargeVector<T>>;

    template<class T> Family<T>& FamilyOf() { return std::get<Family<T>>(families_); }
    template<class T> void Copy(std::uint8_t tag);
    // The positions [first, last] of the window's records of `tag` and their count; a count
    // of 0 when there is none.
    struct Positions {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::size_t count = 0;
    };
    Positions PositionsOf(std::uint8_t tag) const;
    // The position of the record that leads the window's records of `tag`, or -1: the kind's
    // last record before the window when its next one lies after the window's start. Looked
    // for once per kind, through the index from the window's start.
    std::int64_t LeadPosition(std::uint8_t tag) const;
    // The channel bits of the record at `index` when it is a period without measurements, else 0.
    std::uint8_t gapChannels(std::uint32_t index) const;
    // The channels the leading record of `tag` keeps: its own but those a period without
    // measurements ended before the window.
    std::uint8_t LeadChannels(std::uint8_t tag) const;
    // The positions of the intervals of `tag` (interruptions, periods without measurements)
    // that begin before the window and last into it, in list order; looked for once per kind.
    std::vector<std::uint32_t> ReachingInPositions(std::uint8_t tag) const;
    // 1 when the held copies of `tag` start with their leading record, else 0.
    std::size_t LeadCount(std::uint8_t tag) const { return ledCopies_.count(tag); }

    double from_;
    double to_;
    const qz::vector* records_;
    bool gapsOnEveryChannel_;
    // A family per layout, made with the layout's class; those its description does not cache
    // stay empty.
    template<std::size_t... I>
    static auto familiesOf(std::index_sequence<I...>)
        -> std::tuple<Family<typename LayoutDescription<RecordLayout(I + 1)>::Class>...>;
    decltype(familiesOf(
        std::make_index_sequence<std::size_t(RecordLayout::Count) - 1>())) families_;
    std::map<std::uint64_t, std::shared_ptr<const void>> derived_;
    mutable std::map<std::uint8_t, std::int64_t> leads_;
    mutable std::map<std::uint8_t, std::uint8_t> leadChannels_;
    mutable std::map<std::uint8_t, std::vector<std::uint32_t>> reaching_;
    // The window's periods without measurements: time and channel bits.
    mutable std::optional<std::vector<std::pair<double, std::uint8_t>>> windowGaps_;
    std::set<std::uint8_t> ledCopies_;
};
