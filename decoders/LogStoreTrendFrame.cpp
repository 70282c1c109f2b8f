// One trend frame of a log store into measurement records: the item's id chooses the record
// class, the channel and which raw value goes where.
#include "decoders/LogStoreFrames.h"

#include "model/ChannelMask.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include <bit>

namespace decoders {

namespace {

// The order carries meaning. The first five follow ids 266 to 270, the four unbalances follow the
// index of id 279, and the six sequences follow ids 720 to 725; each is reached by arithmetic, so
// an insertion inside a run breaks the mapping. Count sizes the per-frame array and stands for no
// slot.
enum class Slot : std::uint8_t {
    Rms,
    HalfCycle,
    Peak,
    Fund,
    Crest,
    Frequency,
    UnbalanceVn,
    UnbalanceVz,
    UnbalanceAn,
    UnbalanceAz,
    PActiva,
    PAparente,
    PReactiva,
    EActiva,
    EAparente,
    EReactiva,
    FactorPotencia,
    DFactorPotencia,
    Pst1min,
    Pst,
    Plt,
    THD,
    THDW,
    KFactorA,
    KFactorW,
    Mains1,
    Mains2,
    Mains1V3s,
    Mains2V3s,
    PInst,
    CosenoPhi,
    SequenceVzero,
    SequenceVpos,
    SequenceVneg,
    SequenceAzero,
    SequenceApos,
    SequenceAneg,
    Count
};

// How Read spreads an item's raw values: as minimum, maximum and average of a channel or of a
// single quantity, as the two halves of a 32-bit energy count, or as one flicker value taken from
// the second or third.
enum class Store : std::uint8_t {
    PerChannel,
    Energy,
    Single,
    SingleWithoutStatus,
    FlickerOf2,
    FlickerOf3,
    Drop
};

// The defaults describe an item that is left out, so RouteOf can return an empty route for an id
// or index it has no place for.
struct Route {
    Slot slot = Slot::Count;
    Store store = Store::Drop;
    unsigned channel = 0;
    // Powers leave out the phases a totals-only wiring does not measure.
    bool powerRule = false;
};

// Wirings whose powers only have a total: IT, DELTA, HIGH_LEG, OPEN_LEG, 2 WATT.
bool TotalsOnlyWiring(const LogStoreContext& c)
{
    // Without a raw wiring code no phase is left out on this ground.
    if (!c.hasRawWiring)
        return false;
    switch (c.rawWiring) {
    case 3:
    case 5:
    case 6:
    case 7:
    case 12:
        return true;
    default:
        return false;
    }
}

// Ids that share a slot share one record within a frame: 266 and 273 both fill Rms, so voltages
// and currents end up side by side. An id without a case is dropped.
Route RouteOf(std::uint16_t id, unsigned index)
{
    auto perChannel = [index](Slot slot) { return Route { slot, Store::PerChannel, index }; };
    auto power = [index](Slot slot, Store store = Store::PerChannel) {
        return Route { slot, store, index, true };
    };
    switch (id) {
    case 266:
    case 273:
        return perChannel(Slot::Rms);
    case 267:
    case 274:
        return perChannel(Slot::HalfCycle);
    case 268:
    case 275:
        return perChannel(Slot::Peak);
    case 269:
    case 276:
        return perChannel(Slot::Fund);
    case 270:
    case 277:
        return perChannel(Slot::Crest);
    case 272:
        return { Slot::Frequency, Store::SingleWithoutStatus };
    case 279:
        // The index is added to UnbalanceVn below; 4 would already reach PActiva, which is another
        // record class.
        if (index > 3)
            return {};
        return { static_cast<Slot>(static_cast<unsigned>(Slot::UnbalanceVn) + index),
            Store::Single };
    case 280:
        return power(Slot::PActiva);
    case 281:
        return power(Slot::PAparente);
    case 282:
        return power(Slot::PReactiva);
    case 283:
        return power(Slot::EActiva);
    // The 32-bit form of id 283, and likewise 727 of 284 and 728 of 285. Both forms go to the same
    // record, so for one channel in one frame the later item overwrites the earlier.
    case 726:
        return power(Slot::EActiva, Store::Energy);
    case 284:
        return power(Slot::EAparente);
    case 727:
        return power(Slot::EAparente, Store::Energy);
    case 285:
        return power(Slot::EReactiva);
    case 728:
        return power(Slot::EReactiva, Store::Energy);
    case 286:
        return power(Slot::FactorPotencia);
    case 287:
        return power(Slot::DFactorPotencia);
    case 288:
        return { Slot::Pst1min, Store::FlickerOf3, index };
    case 289:
        return { Slot::Pst, Store::FlickerOf3, index };
    case 290:
        return { Slot::Plt, Store::FlickerOf3, index };
    case 702:
        return perChannel(Slot::THD);
    case 703:
        // Current channels sit at 4 to 7 whether the item numbers them from 0 or from 4: index 1
        // and index 5 both give channel 5.
        return { Slot::THD, Store::PerChannel, 4 + index % 4 };
    case 704:
        return perChannel(Slot::THDW);
    case 705:
        return perChannel(Slot::KFactorA);
    case 706:
        return perChannel(Slot::KFactorW);
    case 707:
        return perChannel(Slot::Mains1);
    case 708:
        return perChannel(Slot::Mains2);
    case 709:
        return perChannel(Slot::Mains1V3s);
    case 710:
        return perChannel(Slot::Mains2V3s);
    case 711:
        return { Slot::PInst, Store::FlickerOf2, index };
    case 712:
        return perChannel(Slot::CosenoPhi);
    case 720:
    case 721:
    case 722:
    case 723:
    case 724:
    case 725:
        // Id 723 is three past SequenceVzero and so gives SequenceAzero.
        return { static_cast<Slot>(static_cast<unsigned>(Slot::SequenceVzero) + (id - 720)),
            Store::Single };
    default:
        return {};
    }
}

// The voltage id of a voltage-current pair of record classes; its current id is 7 above.
std::uint16_t VoltageIdOf(Slot slot)
{
    // Holds for the first five slots alone. Fund is slot 3, giving 269, with its currents at 276.
    return static_cast<std::uint16_t>(266 + static_cast<unsigned>(slot));
}

// A record of the log placed in its arena, owned by the caller through a raw pointer until
// it joins a record list.
template<class T, class... Args> T* Place(RecordArena& arena, Args&&... args)
{
    return arena.New<T>(std::forward<Args>(args)...).release();
}

// Builds the record class of a slot; the id matters just for THD. Each class made here must fit
// the cast that Read applies for the slot's Store, so a new slot needs both places changed
// together.
Base* Create(RecordArena& arena, Slot slot, const LogStoreContext& c, std::uint16_t id)
{
    const Instrument i = c.instrument;
    const unsigned w = c.wiring;
    switch (slot) {
    case Slot::Rms:
    case Slot::HalfCycle:
    case Slot::Peak:
    case Slot::Fund:
    case Slot::Crest: {
        const std::uint16_t v = VoltageIdOf(slot);
        // The header decides which halves the record has, not the item at hand: voltages count as
        // recorded if index 0 of the voltage id got a scale, currents if index 4 of the current id
        // did. The header's scales must therefore be complete before the first trend frame is
        // read.
        const bool voltages = c.scales.Held(v, 0);
        const bool currents = c.scales.Held(static_cast<std::uint16_t>(v + 7), 4);
        switch (slot) {
        case Slot::Rms:
            return Place<Medida>(arena, i, w, voltages, currents);
        case Slot::HalfCycle:
            return Place<MedidaHalfCycle>(arena, i, w, voltages, currents);
        case Slot::Peak:
            return Place<MedidaPeak>(arena, i, w, voltages, currents);
        case Slot::Fund:
            return Place<MedidaFund>(arena, i, w, voltages, currents);
        default:
            return Place<MedidaCrestFactor>(arena, i, w, voltages, currents);
        }
    }
    case Slot::Frequency:
        return Place<Frecuencia>(arena);
    case Slot::UnbalanceVn:
        return Place<UnbalanceVn>(arena);
    case Slot::UnbalanceVz:
        return Place<UnbalanceVz>(arena);
    case Slot::UnbalanceAn:
        return Place<UnbalanceAn>(arena);
    case Slot::UnbalanceAz:
        return Place<UnbalanceAz>(arena);
    case Slot::PActiva:
        return Place<PActiva>(arena, i, w);
    case Slot::PAparente:
        return Place<PAparente>(arena, i, w);
    case Slot::PReactiva:
        return Place<PReactiva>(arena, i, w);
    case Slot::EActiva:
        return Place<EActiva>(arena, i, w);
    case Slot::EAparente:
        return Place<EAparente>(arena, i, w);
    case Slot::EReactiva:
        return Place<EReactiva>(arena, i, w);
    case Slot::FactorPotencia:
        return Place<FactorPotencia>(arena, i, w);
    case Slot::DFactorPotencia:
        return Place<DFactorPotencia>(arena, i, w);
    case Slot::Pst1min:
        return Place<Pst1min>(arena, w);
    case Slot::Pst:
        return Place<Pst>(arena, w);
    case Slot::Plt:
        return Place<Plt>(arena, w);
    case Slot::THD: {
        // Created by the voltage item, currents only where the mode records them.
        const bool currents = id == 703 || (c.appMode != 1 && c.appMode != 5);
        return Place<THD>(arena, i, w, true, currents);
    }
    case Slot::THDW:
        return Place<THDW>(arena, i, w);
    case Slot::KFactorA:
        return Place<KFactorA>(arena, i, w);
    case Slot::KFactorW:
        return Place<KFactorW>(arena, i, w);
    case Slot::Mains1:
        return Place<Mains1>(arena, w);
    case Slot::Mains2:
        return Place<Mains2>(arena, w);
    case Slot::Mains1V3s:
        return Place<Mains1V3s>(arena, w);
    case Slot::Mains2V3s:
        return Place<Mains2V3s>(arena, w);
    case Slot::PInst:
        return Place<PInst>(arena, w);
    case Slot::CosenoPhi:
        return Place<CosenoPhi>(arena, i, w);
    case Slot::SequenceVzero:
        return Place<SequenceVzero>(arena);
    case Slot::SequenceVpos:
        return Place<SequenceVpos>(arena);
    case Slot::SequenceVneg:
        return Place<SequenceVneg>(arena);
    case Slot::SequenceAzero:
        return Place<SequenceAzero>(arena);
    case Slot::SequenceApos:
        return Place<SequenceApos>(arena);
    case Slot::SequenceAneg:
        return Place<SequenceAneg>(arena);
    case Slot::Count:
        break;
    }
    return nullptr;
}

// Enters one channel into arrays that hold a slot per channel in the mask. The mask is updated
// first, since both the array size and the slot follow from it.
void StorePerChannel(
    Medida& r, unsigned channel, float min, float max, float avg, std::uint32_t status)
{
    // The mask has eight bits, one for each channel from 0 to 7.
    if (channel > 7)
        return;
    auto mask = static_cast<unsigned char>(r.channelMask | (1u << channel));
    r.channelMask = mask;
    // The arrays grow only when the mask outnumbers them. With mask 0x05 and channel 1 the mask
    // becomes 0x07, so a record with two slots is resized to three, while one already sized for
    // four stays as it is.
    const int present = std::popcount(static_cast<unsigned>(mask));
    if (present > r.channelCount) {
        r.channelCount = present;
        r.sizeArrays(present);
    }
    const int slot = ChannelSlot(static_cast<int>(channel), mask);
    if (slot < 0 || slot >= r.channelCount)
        return;
    const auto s = static_cast<std::size_t>(slot);
    r.minValues[s] = min;
    r.maxValues[s] = max;
    r.avgValues[s] = avg;
    r.statusFlags[s] = status;
}

struct HarmonicRecordKind {
    // Families of the record; a record with one family repeats it.
    std::size_t families[2];
};
// VHarm, AHarm, WHarm, InterVHarm, InterAHarm by family (numbering of LogStoreFrames.h).
constexpr std::size_t kRecordOfFamily[kHarmonicFamilies] { 0, 1, 2, 3, 4, 0, 1, 2 };
// The inverse of kRecordOfFamily, and the two must agree. Repeating the family of a one-family
// record lets the completeness test and the reset in Read treat every kind alike.
constexpr HarmonicRecordKind kHarmonicRecords[5] { { { 0, 5 } }, { { 1, 6 } }, { { 2, 7 } },
    { { 3, 3 } }, { { 4, 4 } } };

// The numbers are those of kRecordOfFamily; the default branch serves record 4.
VHarm* CreateHarmonic(RecordArena& arena, std::size_t record)
{
    switch (record) {
    case 0:
        return Place<VHarm>(arena);
    case 1:
        return Place<AHarm>(arena);
    case 2:
        return Place<WHarm>(arena);
    case 3:
        return Place<InterVHarm>(arena);
    default:
        return Place<InterAHarm>(arena);
    }
}

// The first id of each family, and whether its elements are angles (which start at order 1,
// one id above the group ids).
struct FamilyIds {
    std::uint16_t first;
    std::uint16_t last;
    int elementOfFirst;
    bool angle;
};
// Eight ranges of 51 ids that do not overlap and together cover 294 to 701.
constexpr FamilyIds kFamilyIds[kHarmonicFamilies] { { 294, 344, 0, false }, { 396, 446, 0, false },
    { 498, 548, 0, false }, { 345, 395, 0, false }, { 447, 497, 0, false }, { 549, 599, -1, true },
    { 600, 650, 0, true }, { 651, 701, 0, true } };

} // namespace

// An id outside the ranges gives nullopt, which sends the item on to RouteOf.
std::optional<std::size_t> HarmonicFamily(std::uint16_t id)
{
    for (std::size_t f = 0; f < kHarmonicFamilies; ++f) {
        if (id >= kFamilyIds[f].first && id <= kFamilyIds[f].last)
            return f;
    }
    return std::nullopt;
}

// Families 1, 4 and 6 number their four channels from index 4, the others from 0. Read subtracts
// this, so index 6 of family 1 becomes channel 2.
unsigned FamilyFirstIndex(std::size_t family)
{
    return family == 1 || family == 4 || family == 6 ? 4 : 0;
}

// Harmonic records under construction and how far each family has come. It outlives a single Read
// because the orders of one record may be spread over several trend frames.
struct TrendFrameReader::Pending {
    std::array<TypedRecordPtr<VHarm>, 5> harmonics;
    std::array<int, kHarmonicFamilies> progress {};
};

TrendFrameReader::TrendFrameReader(
    const LogStoreContext& context, RecordArena& arena, std::vector<RecordPtr>& records)
    : context_(context), arena_(arena), records_(records), pending_(std::make_unique<Pending>())
{
}

// Defined here, where Pending is complete, as the unique_ptr needs that to delete it.
TrendFrameReader::~TrendFrameReader() = default;

// Turns one frame's items into records appended to the list. Ordinary quantities get a new record
// per frame; harmonics collect in pending_ and join the list once their families are complete, so
// an unfinished one never gets there.
void TrendFrameReader::Read(logfile::BinaryCursor& in, double frameTime)
{
    // Frame times are offsets from the start in the context, which has to be set before any trend
    // frame is read.
    const double time = context_.start + frameTime;
    // Borrowed pointers to this frame's records by slot; the list owns the records. They stay
    // valid when the list grows, because they point at the records and not at its elements.
    std::array<Base*, static_cast<std::size_t>(Slot::Count)> records {};
    const bool totalsOnly = TotalsOnlyWiring(context_);

    for (std::uint16_t word = in.read<std::uint16_t>(); ItemId(word) != kFrameEndId;
         word = in.read<std::uint16_t>()) {
        std::uint32_t status = in.read<std::uint16_t>();
        const std::uint16_t raw1 = in.read<std::uint16_t>();
        const std::uint16_t raw2 = in.read<std::uint16_t>();
        const std::uint16_t raw3 = in.read<std::uint16_t>();
        // Either end of the signed 16-bit range in one of the three values sets bit 3 in the
        // status of the whole item.
        for (std::uint16_t r : { raw1, raw2, raw3 }) {
            if (r == 0x7FFF || r == 0x8000)
                status |= 8;
        }
        const std::uint16_t id = ItemId(word);
        const unsigned index = ItemIndex(word);
        const Scale s = context_.scales.Get(id, index);
        // Raw values are signed: 0xFFFE is -2, which a gain of 0.5 and an offset of 10 turn into
        // 9. An id without a table entry scales to 0.
        auto scaled = [&s](std::uint16_t raw) {
            return static_cast<float>(static_cast<std::int16_t>(raw)) * s.gain + s.offset;
        };

        if (std::optional<std::size_t> family = HarmonicFamily(id)) {
            const FamilyIds& ids = kFamilyIds[*family];
            // In family 0, id 296 gives element 2. In family 5, id 549 gives -1 and is skipped
            // below, and id 550 gives element 0.
            const int element = id - ids.first + ids.elementOfFirst;
            const unsigned first = FamilyFirstIndex(*family);
            // Items the analyser never sends (order -1, a current on a voltage input) have
            // no place in the record.
            if (element < 0 || index < first || index - first > 3)
                continue;
            const unsigned channel = index - first;
            const std::size_t kind = kRecordOfFamily[*family];
            TypedRecordPtr<VHarm>& record = pending_->harmonics[kind];
            // The record takes the time of the frame that brought its first item, even if later
            // frames complete it.
            if (!record) {
                record.reset(CreateHarmonic(arena_, kind));
                record->time = time;
            }
            record->channelMask = static_cast<std::uint8_t>(record->channelMask | (1u << channel));
            auto& orders = record->orders[channel];
            // The first item of a channel makes room for all its orders; channels that never
            // appear stay empty.
            if (orders.size() == 0)
                orders.resize(VHarm::OrderCount);
            HarmonicValue& average = orders[static_cast<std::size_t>(element)].average;
            (ids.angle ? average.phase : average.magnitude) = scaled(raw3);
            if (record->statusFlags.size() <= channel)
                record->statusFlags.resize(channel + 1);
            // One status per channel, so the last item's status replaces those of earlier orders.
            record->statusFlags[channel] = status;
            // The family's last index closes one order over all channels. This compares the item's
            // index, not the channel: if the last index of family 1 is 6, each item with index 6
            // counts one order.
            if (static_cast<int>(index) == context_.harmonics.lastIndex[*family])
                ++pending_->progress[*family];
            const HarmonicRecordKind& families = kHarmonicRecords[kind];
            bool complete = true;
            for (std::size_t f : families.families)
                complete = complete && pending_->progress[f] >= context_.harmonics.count[f];
            // Magnitudes and angles of one record may finish at different times, so it is released
            // only when both families have reached their counts. Clearing the progress and
            // emptying the pointer make the next item begin a new record.
            if (complete) {
                for (std::size_t f : families.families)
                    pending_->progress[f] = 0;
                records_.emplace_back(record.release());
            }
            continue;
        }

        Route route = RouteOf(id, index);
        // Must come before the array access, as a dropped route has Slot::Count, which is one past
        // the array's end.
        if (route.store == Store::Drop)
            continue;
        // With a totals-only wiring just index 3 is kept. Wiring 5 loses index 0 in any case.
        // Skipping before the record is made avoids an empty one.
        if (route.powerRule && ((totalsOnly && index != 3) || (context_.wiring == 5 && index == 0)))
            continue;
        // Has its own test because it follows the totals rule but not the exception for wiring 5.
        if (route.slot == Slot::CosenoPhi && totalsOnly && index != 3)
            continue;
        // Keeps the shift into the 8-bit flicker mask in range, and again before a record is made.
        if ((route.store == Store::FlickerOf2 || route.store == Store::FlickerOf3) && index > 7)
            continue;
        Base*& record = records[static_cast<std::size_t>(route.slot)];
        if (record == nullptr) {
            record = Create(arena_, route.slot, context_, id);
            record->time = time;
            records_.emplace_back(record);
        }
        // The casts below are not checked at run time; they rely on RouteOf's Store matching the
        // class Create made for the slot.
        switch (route.store) {
        case Store::PerChannel:
            StorePerChannel(static_cast<Medida&>(*record), route.channel, scaled(raw1),
                scaled(raw2), scaled(raw3), status);
            break;
        case Store::Energy: {
            // The second value is the high half: raw1 = 2 and raw2 = 1 give 65538, and 0xFFFF in
            // both gives -1. Such an item carries a single reading, so minimum and maximum are
            // stored as 0.
            const auto count = static_cast<std::int32_t>(std::uint32_t { raw2 } << 16 | raw1);
            StorePerChannel(static_cast<Medida&>(*record), route.channel, 0, 0,
                static_cast<float>(count) * s.gain + s.offset, status);
            break;
        }
        case Store::Single:
        case Store::SingleWithoutStatus: {
            auto& single = static_cast<UnbalanceVn&>(*record);
            single.minValue = scaled(raw1);
            single.maxValue = scaled(raw2);
            single.avgValue = scaled(raw3);
            // For the frequency the item's status is not passed on; the record keeps the one it
            // was created with.
            if (route.store == Store::Single)
                single.status = status;
            break;
        }
        case Store::FlickerOf2:
        case Store::FlickerOf3: {
            auto& flicker = static_cast<Pst&>(*record);
            flicker.channelMask = static_cast<std::uint8_t>(flicker.channelMask | (1u << index));
            // Arrays are indexed by channel and not packed: index 2 arriving first makes three
            // entries, and the mask 0x04 shows that just the third was measured.
            if (flicker.values.size() <= index) {
                flicker.values.resize(index + 1);
                flicker.statusFlags.resize(index + 1);
            }
            flicker.values[index] = scaled(route.store == Store::FlickerOf2 ? raw2 : raw3);
            flicker.statusFlags[index] = status;
            break;
        }
        case Store::Drop:
            break;
        }
    }
    // The closing item is shorter than a measurement: six bytes follow its id word instead of
    // eight. Skipping them leaves the cursor behind the item.
    in.skip(6);
}

} // namespace decoders
