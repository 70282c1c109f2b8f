/*
 * Keeps the records of one log in one of two modes and moves them to and from a file through the
 * installed store. Normally the list owns the records itself; when delegating, the store holds
 * them and only the index of kinds and masks, the counts and the latest time stay here. The mode
 * is settled at the first Add, or by the header in Load, and lookups, searches and removal then
 * branch on it. Position i in the index must describe record i, so additions and removals change
 * both sides together.
 */
#include "model/RecordList.h"

#include "model/EventKinds.h"
#include "model/MapaDeBits.h"
#include "model/QzConfiguration.h"
#include "model/RecordKinds.h"
#include "model/TimeWindow.h"

#include <fenv.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace qz {

namespace {

// The header keeps the screen count in 16 bits.
constexpr std::size_t maxScreens = std::numeric_limits<std::uint16_t>::max();

// Kind 150 is not part of the estimate that the large-log notice compares.
constexpr std::uint8_t tddKind = 150;

StoreResult Failure(std::string error, SaveProblem problem = SaveProblem::Other)
{
    return { false, std::move(error), problem };
}

} // namespace

// The floating-point trap mask belongs to a thread, so this covers the thread that builds the
// list.
vector::vector()
{
    // Arithmetic faults must give infinities and NaNs, never a trap, wherever a log is shown.
    fedisableexcept(FE_ALL_EXCEPT);
}

vector::~vector()
{
    if (delegating_ && store_)
        store_->Clear();
    else
        DeleteAll();
}

void vector::DeleteAll()
{
    // Records inside the arena are only destroyed in place, as their memory goes back with its
    // blocks; the others are freed one by one.
    for (Base* record : records_) {
        if (arena_.Contains(record))
            RecordArena::Destroy(record);
        else
            DeleteRecord(record);
    }
    records_.clear();
}

void vector::Reserve(std::uint32_t records)
{
    items_.reserve(records);
    if (!delegating_)
        records_.reserve(records);
}

bool vector::IsEventKind(std::uint8_t tag)
{
    return IsEventTag(tag);
}

// A NaN time fails the comparison and leaves latestTime_ alone; times 5, 9, 7 leave 9.
void vector::Index(const Base& record)
{
    if (record.time > latestTime_)
        latestTime_ = record.time;
    ++countByKind_[record.kindTag];
}

void vector::Add(RecordPtr owned)
{
    // A heap record has no owning arena and stays where it is; only one from another arena is
    // moved, before its address is taken below.
    if (!arena_.Contains(owned.get()) && RecordArena::OwnerOf(owned.get()))
        owned = arena_.Adopt(std::move(owned));
    Base* record = owned.get();
    // Asked again whenever the list is empty, so a list emptied by RemoveLast can change mode.
    if (count_ == 0)
        delegating_ = store_ && isAnalyserLog_ && isAnalyserLog_();
    Index(*record);
    const ItemInfo item { 0, record->channelMask, record->kindTag };

    // With times 10, 20, 20, 30, an event at 20 goes to position 3, before the 30. An ordered list
    // stays ordered, so timeOrdered_ needs no change here.
    if (!delegating_ && IsEventTag(record->kindTag) && !records_.empty() &&
        records_.back()->time > record->time) {
        const auto later = std::find_if(records_.begin(), records_.end(),
            [&](const Base* stored) { return stored->time > record->time; });
        const auto position = later - records_.begin();
        records_.insert(later, record);
        // Released only after the insert, so if that throws, the record is still freed by its
        // owner.
        owned.release();
        items_.insert(items_.begin() + position, item);
        ++count_;
        return;
    }
    if (delegating_) {
        store_->Add(std::move(owned));
    } else {
        // One NaN or one step back in time rules out bisection until the list is empty again.
        if (std::isnan(record->time) || (!records_.empty() && record->time < records_.back()->time))
            timeOrdered_ = false;
        records_.push_back(record);
        owned.release();
    }
    items_.push_back(item);
    ++count_;
}

Base* vector::Get(std::uint32_t index) const
{
    return delegating_ ? store_->Get(index) : records_[index];
}

Base* vector::Last() const
{
    return delegating_ ? store_->Last() : records_.back();
}

void vector::RemoveLast()
{
    // Needs a list that is not empty. The kind comes from the index, so the record itself is not
    // read.
    const ItemInfo last = items_.back();
    --countByKind_[last.kindTag];
    if (delegating_)
        store_->RemoveLast();
    else
        records_.pop_back();
    items_.pop_back();
    --count_;
    if (count_ == 0)
        timeOrdered_ = true;
}

int vector::CountOfKind(std::uint8_t tag) const
{
    const auto found = countByKind_.find(tag);
    return found == countByKind_.end() ? 0 : found->second;
}

std::vector<ItemInfo> vector::ItemsOfKind(std::uint8_t tag)
{
    std::vector<ItemInfo> result;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (items_[i].kindTag == tag) {
            // Positions are written at each call because a late event shifts the entries after it.
            items_[i].index = i;
            result.push_back(items_[i]);
        }
    }
    return result;
}

// A result of 0 can mean the first record or no match, so a caller that cares must check that
// record's time. A NaN t cannot be bisected and takes the linear scan.
int vector::FirstIndexFrom(double t) const
{
    if (delegating_)
        return store_->FirstIndexFrom(t);
    if (timeOrdered_ && !std::isnan(t)) {
        const auto found = std::lower_bound(records_.begin(), records_.end(), t,
            [](const Base* record, double time) { return TimeBefore(record->time, time); });
        return found == records_.end() ? 0 : static_cast<int>(found - records_.begin());
    }
    const auto found = std::find_if(records_.begin(), records_.end(),
        [t](const Base* record) { return TimeAtOrAfter(record->time, t); });
    return found == records_.end() ? 0 : static_cast<int>(found - records_.begin());
}

int vector::LastIndexUntil(double t) const
{
    if (delegating_)
        return store_->LastIndexUntil(t);
    if (timeOrdered_ && !std::isnan(t)) {
        const auto after = std::upper_bound(records_.begin(), records_.end(), t,
            [](double time, const Base* record) { return TimeAfter(record->time, time); });
        // The search finds the first record after t, and the one before it is the answer: for
        // times 10, 20, 20, 30 and t = 20 it stops at 3 and gives 2.
        return after == records_.begin() ? 0 : static_cast<int>(after - records_.begin() - 1);
    }
    const auto found = std::find_if(records_.rbegin(), records_.rend(),
        [t](const Base* record) { return TimeAtOrBefore(record->time, t); });
    return found == records_.rend() ? 0 : static_cast<int>(records_.rend() - found - 1);
}

void vector::InstallStore(std::unique_ptr<RecordStore> store)
{
    store_ = std::move(store);
    if (store_)
        store_->UseArena(&arena_);
}

vector::ReadPass::ReadPass(const vector& records)
{
    if (records.delegating_ && records.store_) {
        records.store_->BeginReadPass();
        // Set only once the pass has begun, so the destructor ends just a pass that was opened.
        store_ = records.store_.get();
    }
}

vector::ReadPass::~ReadPass()
{
    if (store_)
        store_->EndReadPass();
}

StoreResult vector::Save(const std::filesystem::path& path, qz::Configuration& header,
    const ScreenList& screens, const SaveProgress& progress)
{
    if (!store_)
        return Failure("no record store to save through");
    if (screens.size() > maxScreens)
        return Failure("a log file holds at most 65535 screens");
    // The header keeps these counts even if the save then fails or is cancelled.
    header.recordCount = count_;
    header.bitmapCount = static_cast<std::uint16_t>(screens.size());
    try {
        const ReadPass pass(*this);
        store_->BeginSave(path, header);
        const auto goOn = [&](std::uint32_t done) { return !progress || progress(done, count_); };
        bool stopped = false;
        for (std::uint32_t i = 0; i < count_ && !stopped; ++i) {
            // For 10000 records the progress is asked at 0, 4096 and 8192, then at 10000 below,
            // where it can still stop the save because EndSave has not run.
            stopped = i % SaveProgressStep == 0 && !goOn(i);
            if (!stopped)
                store_->SaveRecord(*Get(i));
        }
        if (stopped || !goOn(count_)) {
            store_->AbortSave();
            StoreResult cancelled = Failure("save cancelled");
            cancelled.cancelled = true;
            return cancelled;
        }
        for (const auto& screen : screens)
            store_->SaveBitmap(*screen);
        store_->EndSave();
    } catch (const SaveFailedError& error) {
        // This handler must stand before the general one, which would also catch the error but
        // lose its problem.
        store_->AbortSave();
        return Failure(error.what(), error.Problem());
    } catch (const std::exception& error) {
        store_->AbortSave();
        return Failure(error.what());
    }
    return {};
}

// Records are destroyed before the arena releases the blocks they sit in, and delegating_ is
// cleared last because it decides who destroys them.
void vector::Reset()
{
    if (store_)
        store_->Clear();
    if (!delegating_)
        DeleteAll();
    arena_.Release();
    items_.clear();
    count_ = 0;
    latestTime_ = 0;
    countByKind_.clear();
    delegating_ = false;
    timeOrdered_ = true;
}

StoreResult vector::Load(
    const std::filesystem::path& path, ::Configuration& config, ScreenList& screens)
{
    if (!store_)
        return Failure("no record store to load through");
    if (!IsEmpty())
        return Failure("a log loads only into an empty record list");
    // Screens gather here first, so a failure halfway leaves the caller's list untouched. The
    // configuration has no such buffer and keeps the header's values.
    ScreenList loadedScreens;
    try {
        store_->BeginLoad(path);
        qz::Configuration header;
        store_->ReadHeader(header);
        CopyHeaderToLog(header, config);
        delegating_ = InstrumentFromCode(header.instrumentType) == Instrument::AnalyserQ56;
        for (std::uint32_t i = 0; i < header.recordCount; ++i) {
            RecordPtr record = store_->NextRecord();
            // The store goes on serving these records through Get, so only the index is filled and
            // the record is let go after each turn.
            if (delegating_) {
                Index(*record);
                items_.push_back({ 0, record->channelMask, record->kindTag });
                ++count_;
            } else {
                // Every saved record comes back, profiles and identity records included.
                Add(std::move(record));
            }
        }
        for (std::uint32_t i = 0; i < header.bitmapCount; ++i)
            loadedScreens.push_back(store_->NextBitmap());
        store_->EndLoad();
    } catch (const std::bad_alloc& error) {
        Reset();
        StoreResult failed = Failure(error.what());
        failed.outOfMemory = true;
        return failed;
    } catch (const std::exception& error) {
        Reset();
        return Failure(error.what());
    }
    for (auto& screen : loadedScreens)
        screens.push_back(std::move(screen));
    return {};
}

std::uint64_t vector::MemorySize() const
{
    std::uint64_t bytes = 0;
    for (const auto& [tag, count] : countByKind_) {
        if (tag == tddKind)
            continue;
        // The clamp keeps a negative count from turning into a huge unsigned number. Records held
        // by the store are counted too.
        bytes += static_cast<std::uint64_t>(std::max(count, 0)) * RecordSize(tag);
    }
    return bytes;
}

} // namespace qz
