#include "texts/NumberRuns.h"

namespace texts {

void NumberRuns::Add(std::uint32_t first, std::uint32_t last, const std::string& note)
{
    count_ += last - first + 1;
    if (!runs_.empty()) {
        Run& run = runs_.back();
        if (run.last + 1 == first && run.note == note) {
            run.last = last;
            return;
        }
    }
    // Only the runs named are kept, and the one that shows there are more: a damaged memory
    // may leave out millions.
    if (runs_.size() <= kRunsNamed)
        runs_.push_back({ first, last, note });
}

std::string NumberRuns::Names() const
{
    std::string names;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (i == kRunsNamed) {
            names += ", ...";
            break;
        }
        const Run& run = runs_[i];
        if (i > 0)
            names += ", ";
        names += std::to_string(std::uint64_t { run.first } + 1);
        if (run.last > run.first)
            names += '-' + std::to_string(std::uint64_t { run.last } + 1);
        if (!run.note.empty())
            names += " (" + run.note + ')';
    }
    return names;
}

} // namespace texts
