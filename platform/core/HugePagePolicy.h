#pragma once
// Whether a new large block asks the kernel for transparent huge pages. A huge page is one page
// fault where small pages take 512, and a long log's records and columns fault in hundreds of
// thousands of them. But under the kernel's usual setting an asked-for huge page that finds no
// free 2 MiB run compacts memory under the fault, which on a busy machine held the window for
// over a second. So a block asks only where the fault cannot compact, or where free runs lie
// ready for it with room to spare.
#include <cstddef>
#include <string_view>

namespace platform {

enum class HugePageAsking {
    Never, // huge pages are off, or come without asking
    Always, // an asked-for huge page never compacts under the fault
    WhileFree, // it compacts when no free run is left, so ask only while runs are free
};

// From the texts of /sys/kernel/mm/transparent_hugepage/enabled and .../defrag, each naming
// its chosen word in brackets. Unreadable or unknown texts never ask.
HugePageAsking hugePageAskingFor(std::string_view enabled, std::string_view defrag);

// Free runs of 2^`order` pages over every zone of /proc/buddyinfo's text (larger free runs
// count as the runs they hold).
std::size_t freeRunsIn(std::string_view buddyinfo, int order);

// Free huge pages a block leaves to other programs before it stops asking: others take runs
// between the count and the fault.
inline constexpr std::size_t kHugePagesLeftFree = 64;

bool shouldAskHugePages(HugePageAsking asking, std::size_t freeHugePages, std::size_t hugePages);

// The machine's answer for a block of `bytes` (a whole number of 2 MiB huge pages): reads the
// settings once and the free runs each time.
bool hugePagesWithoutStall(std::size_t bytes);

} // namespace platform
