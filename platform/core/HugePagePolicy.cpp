/*
 * Decides whether a block should ask for huge pages from three kernel texts. The two settings
 * files are boiled down to a HugePageAsking value, kept for the life of the process. Only when
 * that value is WhileFree are the free runs counted, afresh for each block, and compared with what
 * the block needs plus a reserve.
 */
#include "platform/core/HugePagePolicy.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {

namespace {

constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;
constexpr int kHugePageOrder = 9; // 2 MiB of 4 KiB pages

// The kernel lists all its words and brackets the active one: "always [madvise] never" gives
// "madvise". Without brackets the result is empty, which matches no known word and so ends in
// Never.
std::string_view chosenWord(std::string_view setting)
{
    const std::size_t open = setting.find('[');
    const std::size_t close = setting.find(']', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return {};
    return setting.substr(open + 1, close - open - 1);
}

// A file that cannot be opened gives an empty text, not an error.
std::string fileText(const char* path)
{
    std::ifstream in(path);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

HugePageAsking hugePageAskingFor(std::string_view enabled, std::string_view defrag)
{
    // Under "always" every block gets huge pages unasked, compacting only as `defrag` says for
    // all memory; asking would add compaction under "madvise" and "defer+madvise".
    if (chosenWord(enabled) != "madvise")
        return HugePageAsking::Never;
    const std::string_view compaction = chosenWord(defrag);
    // "defer" wakes the background compaction and falls back to small pages; "never" just
    // falls back.
    if (compaction == "defer" || compaction == "never")
        return HugePageAsking::Always;
    // "madvise", "defer+madvise" and "always" compact under the fault of an asked-for page.
    if (compaction == "madvise" || compaction == "defer+madvise" || compaction == "always")
        return HugePageAsking::WhileFree;
    return HugePageAsking::Never;
}

std::size_t freeRunsIn(std::string_view buddyinfo, int order)
{
    std::size_t runs = 0;
    std::size_t lineStart = 0;
    while (lineStart < buddyinfo.size()) {
        std::size_t lineEnd = buddyinfo.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = buddyinfo.size();
        std::string_view line = buddyinfo.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // "Node 0, zone   Normal   4770   2841 ..." : the counts follow the zone's name.
        const std::size_t zone = line.find("zone");
        if (zone == std::string_view::npos)
            continue;
        // Steps over the zone's name to the blank behind it; the first number after that is column
        // 0, the count of single pages.
        std::size_t at = line.find_first_not_of(' ', zone + 4);
        at = at == std::string_view::npos ? line.size() : line.find(' ', at);
        for (int column = 0; at != std::string_view::npos && at < line.size(); ++column) {
            at = line.find_first_not_of(' ', at);
            if (at == std::string_view::npos)
                break;
            std::size_t count = 0;
            const auto [end, error] =
                std::from_chars(line.data() + at, line.data() + line.size(), count);
            if (error != std::errc())
                break;
            // A run one order up holds two of the wanted size: with order 9, a count of 3 in
            // column 10 adds 6. The bound of 30 keeps the shift small.
            if (column >= order && column - order < 30)
                runs += count << (column - order);
            at = static_cast<std::size_t>(end - line.data());
        }
    }
    return runs;
}

bool shouldAskHugePages(HugePageAsking asking, std::size_t freeHugePages, std::size_t hugePages)
{
    switch (asking) {
    case HugePageAsking::Always:
        return true;
    case HugePageAsking::WhileFree:
        // A block of 10 huge pages needs 74 free runs.
        return freeHugePages >= hugePages + kHugePagesLeftFree;
    case HugePageAsking::Never:
        break;
    }
    return false;
}

bool hugePagesWithoutStall(std::size_t bytes)
{
    // A static local is set once, even with several threads calling, so later changes to the
    // settings go unnoticed until a restart.
    static const HugePageAsking asking =
        hugePageAskingFor(fileText("/sys/kernel/mm/transparent_hugepage/enabled"),
            fileText("/sys/kernel/mm/transparent_hugepage/defrag"));
    // Always and Never do not depend on the counts, so reading /proc/buddyinfo is spared.
    if (asking != HugePageAsking::WhileFree)
        return shouldAskHugePages(asking, 0, 0);
    const std::size_t hugePages = (bytes + kHugePageBytes - 1) / kHugePageBytes;
    return shouldAskHugePages(
        asking, freeRunsIn(fileText("/proc/buddyinfo"), kHugePageOrder), hugePages);
}

} // namespace platform
