#include "logfile/MappingGuard.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace logfile {

// Read by the signal handler, so only lock-free atomics: entries are never freed, only reused,
// and one that is free has an empty range. The range is two words: the thread that holds the
// entry makes `version` odd while it writes them, and the handler, on whatever thread, takes a
// range only when it read the same even version before and after both words. It never waits
// for a writer (it may have interrupted one on its own thread): a range being written covers
// nothing yet, or nothing any more.
struct MappingGuard::Range {
    std::atomic<std::uint64_t> version { 0 };
    std::atomic<std::uintptr_t> begin { 0 };
    std::atomic<std::uintptr_t> end { 0 };
    std::atomic<bool> faulted { false };
    std::atomic<bool> taken { true };
    Range* next = nullptr; // fixed before the entry is published

    void publish(std::uintptr_t from, std::uintptr_t to)
    {
        version.fetch_add(1);
        begin.store(from);
        end.store(to);
        version.fetch_add(1);
    }
    // The range as one whole, or false while it is being written.
    bool read(std::uintptr_t& from, std::uintptr_t& to) const
    {
        const std::uint64_t before = version.load();
        if (before % 2 != 0)
            return false;
        from = begin.load();
        to = end.load();
        return version.load() == before;
    }
};

namespace {

static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<MappingGuard::Range*> ranges { nullptr };
std::uintptr_t pageSize = 4096;
struct sigaction previousAction { };

// The handler that was installed before ours, or the default action, decides about a fault that
// no guard covers: the default action ends the process as the fault would have without us.
void passOn(int signal, siginfo_t* info, void* context)
{
    if (previousAction.sa_flags & SA_SIGINFO) {
        previousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
        return;
    }
    // Blocked while this handler runs: delivered as it returns, under the default action.
    struct sigaction fallback { };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

MappingGuard::Range* coveringRange(std::uintptr_t at, std::uintptr_t& begin, std::uintptr_t& end)
{
    for (MappingGuard::Range* range = ranges.load(); range; range = range->next)
        if (range->read(begin, end) && at >= begin && at < end)
            return range;
    return nullptr;
}

void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    if (MappingGuard::Range* range = coveringRange(at, begin, end)) {
        // Zeros from the faulting page to the end: the reader runs on to a check of its own
        // instead of faulting on every page the file no longer has.
        const std::uintptr_t page = at & ~(pageSize - 1);
        const int savedErrno = errno;
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        errno = savedErrno;
        if (zeros != MAP_FAILED) {
            range->faulted.store(true);
            return;
        }
    }
    passOn(signal, info, context);
}

void installHandler()
{
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Asked first, so that the handler never reads an action being written.
    ::sigaction(SIGBUS, nullptr, &previousAction);
    struct sigaction action { };
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

MappingGuard::Range* takeRange()
{
    for (MappingGuard::Range* range = ranges.load(); range; range = range->next) {
        bool free = false;
        if (range->taken.compare_exchange_strong(free, true))
            return range;
    }
    auto* range = new MappingGuard::Range;
    range->next = ranges.load();
    while (!ranges.compare_exchange_weak(range->next, range)) { }
    return range;
}

} // namespace

MappingGuard::MappingGuard(const void* start, std::size_t size)
{
    static std::once_flag installed;
    std::call_once(installed, installHandler);
    range_ = takeRange();
    range_->faulted.store(false);
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    range_->publish(begin, begin + ((size + pageSize - 1) & ~(pageSize - 1)));
}

MappingGuard::~MappingGuard()
{
    range_->publish(0, 0);
    range_->taken.store(false);
}

bool GuardedRangeAt(std::uintptr_t at, std::uintptr_t& begin, std::uintptr_t& end)
{
    return coveringRange(at, begin, end) != nullptr;
}

bool MappingGuard::Faulted() const
{
    return range_->faulted.load();
}

} // namespace logfile
