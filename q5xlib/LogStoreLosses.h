#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace q5x {

// The pieces of a recording a log-store download went on without, written beside the log
// store as DREXO_Q5X_LOST_FILE so that the caller can name them.
class LogStoreLosses {
public:
    enum class Piece { Records, Channels, Events };
    enum class Cause { FailedCheck, NotSent, NotAsked };

    // Pieces first to last, numbered from 1, of `total` (0: the analyser never said);
    // `names`: the analyser's one-character name of each, for channels ('0'-'7').
    void Lose(Piece piece, Cause cause, std::uint32_t first, std::uint32_t last,
        std::uint32_t total, const std::string& names = {});
    bool Empty() const { return runs_.empty(); }
    // One line per run of pieces lost alike: piece, cause, first, last, total and, for named
    // pieces, their names.
    std::string Text() const;

private:
    struct Run {
        Piece piece;
        Cause cause;
        std::uint32_t first;
        std::uint32_t last;
        std::uint32_t total;
        std::string names;
    };
    std::vector<Run> runs_;
};

// Removes the file of an earlier download from the folder.
void RemoveLostFile(const std::string& folder);
// False when the file could not be written whole.
bool WriteLostFile(const std::string& folder, const LogStoreLosses& losses);

} // namespace q5x
