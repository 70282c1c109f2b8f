#pragma once
// The pieces a download went on without, by kind and cause, and the notice that names them by
// number ("no. 3, 6-9 of 600"), so that the user knows exactly what the log lacks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace instruments {

// Pieces first to last, numbered from 0.
struct PieceRun {
    std::uint32_t first;
    std::uint32_t last;
};

class LostPieces {
public:
    enum class Loss { NotSent, FailedCheck };

    // Pieces first to last (from 0) of a kind of which the instrument listed `total`.
    void Lose(
        std::size_t kind, Loss loss, std::uint32_t first, std::uint32_t last, std::uint32_t total);
    bool Empty() const { return runs_.empty(); }
    // Forgets the pieces of a kind from `count` on (pieces the notice names otherwise).
    void Cut(std::size_t kind, std::uint32_t count);
    // The runs of the kind in the order they were lost, whatever the cause.
    std::vector<PieceRun> Runs(std::size_t kind) const;
    // One line per kind and cause, in the user's language; `kindNames` are the English plural
    // names (marked with N_), by kind. Empty when nothing was lost.
    std::string Notice(std::span<const char* const> kindNames) const;

private:
    struct Run {
        std::size_t kind;
        Loss loss;
        PieceRun pieces;
        std::uint32_t total;
    };
    std::vector<Run> runs_;
};

} // namespace instruments
