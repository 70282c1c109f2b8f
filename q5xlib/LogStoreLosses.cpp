/*
 * Collects the lost pieces of a download as runs, turns them into comma-separated lines and stores
 * those in a file in the given folder. Lose builds the runs, Text formats them and WriteLostFile
 * saves the result.
 */
#include "q5xlib/LogStoreLosses.h"

#include "q5xlib/DrexoQ5x.h"
#include "q5xlib/LibraryFiles.h"

#include <cstdio>

namespace q5x {

namespace {

const char* PieceName(LogStoreLosses::Piece piece)
{
    switch (piece) {
    case LogStoreLosses::Piece::Records:
        return "records";
    case LogStoreLosses::Piece::Channels:
        return "channels";
    case LogStoreLosses::Piece::Events:
        break;
    }
    return "events";
}

const char* CauseName(LogStoreLosses::Cause cause)
{
    switch (cause) {
    case LogStoreLosses::Cause::FailedCheck:
        return "check";
    case LogStoreLosses::Cause::NotSent:
        return "silent";
    case LogStoreLosses::Cause::NotAsked:
        break;
    }
    return "unasked";
}

} // namespace

void LogStoreLosses::Lose(Piece piece, Cause cause, std::uint32_t first, std::uint32_t last,
    std::uint32_t total, const std::string& names)
{
    if (!runs_.empty()) {
        Run& run = runs_.back();
        // Only the latest run can grow, so neighbouring pieces must be reported in rising order.
        // Records 3 and then 4 of 10, both NotSent, become one line: records,silent,3,4,10. Named
        // and unnamed pieces stay apart, so a run's names cover all its pieces or none.
        if (run.piece == piece && run.cause == cause && run.total == total &&
            run.last + 1 == first && run.names.empty() == names.empty()) {
            run.last = last;
            run.names += names;
            return;
        }
    }
    runs_.push_back({ piece, cause, first, last, total, names });
}

std::string LogStoreLosses::Text() const
{
    std::string text;
    for (const Run& run : runs_) {
        text += PieceName(run.piece);
        text += ',';
        text += CauseName(run.cause);
        for (std::uint32_t number : { run.first, run.last, run.total })
            text += ',' + std::to_string(number);
        if (!run.names.empty())
            text += ',' + run.names;
        text += '\n';
    }
    return text;
}

void RemoveLostFile(const std::string& folder)
{
    // The folder is joined as it stands, with no separator added. The result is ignored, so an
    // absent file is no error.
    std::remove((folder + DREXO_Q5X_LOST_FILE).c_str());
}

bool WriteLostFile(const std::string& folder, const LogStoreLosses& losses)
{
    const std::string text = losses.Text();
    FilePtr file(std::fopen((folder + DREXO_Q5X_LOST_FILE).c_str(), "wb"));
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // Closing can still fail while flushing buffered data, so its result counts too. It comes
    // first in the expression so that the file is closed even after a short write.
    return std::fclose(file.release()) == 0 && written;
}

} // namespace q5x
