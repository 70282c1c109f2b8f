#pragma once
// Numbered items a notice names, such as the records or pieces a log went without: counted from
// 0, named from 1 in runs ("2, 4-6"), each run with a note that places it when it has one
// ("2 (after 10:00:00)"). A long list names its first runs and ends in "...".
#include <cstdint>
#include <string>
#include <vector>

namespace texts {

class NumberRuns {
public:
    // Runs named before the "...".
    static constexpr std::size_t kRunsNamed = 20;

    // Items come in rising order. One that follows the last run, with the same note, extends it.
    void Add(std::uint32_t first, std::uint32_t last, const std::string& note = {});
    void Add(std::uint32_t item, const std::string& note = {}) { Add(item, item, note); }

    bool Empty() const { return runs_.empty(); }
    std::uint32_t Count() const { return count_; } // items in all
    // More runs than are named: the text should say how many items there are.
    bool Cut() const { return runs_.size() > kRunsNamed; }
    std::string Names() const;

private:
    struct Run {
        std::uint32_t first;
        std::uint32_t last;
        std::string note;
    };
    std::vector<Run> runs_;
    std::uint32_t count_ = 0;
};

} // namespace texts
