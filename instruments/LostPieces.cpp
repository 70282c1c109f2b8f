#include "instruments/LostPieces.h"

#include "texts/Catalogue.h"
#include "texts/TextTable.h"

namespace instruments {

namespace {

// A long list of scattered pieces names its first runs, and then how many were left out.
constexpr std::size_t kRunsNamed = 20;

} // namespace

std::string NumberedRuns(std::span<const PieceRun> runs, std::size_t named)
{
    std::string text;
    for (std::size_t i = 0; i < runs.size() && i < named; ++i) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(runs[i].first + 1);
        if (runs[i].last > runs[i].first)
            text += '-' + std::to_string(runs[i].last + 1);
    }
    if (runs.size() > named)
        text += ", ...";
    return text;
}

void LostPieces::Lose(
    std::size_t kind, Loss loss, std::uint32_t first, std::uint32_t last, std::uint32_t total)
{
    if (!runs_.empty()) {
        Run& run = runs_.back();
        if (run.kind == kind && run.loss == loss && run.pieces.last + 1 == first) {
            run.pieces.last = last;
            return;
        }
    }
    runs_.push_back({ kind, loss, { first, last }, total });
}

std::vector<PieceRun> LostPieces::Runs(std::size_t kind) const
{
    std::vector<PieceRun> runs;
    for (const Run& run : runs_)
        if (run.kind == kind)
            runs.push_back(run.pieces);
    return runs;
}

std::string LostPieces::Notice(std::span<const char* const> kindNames) const
{
    std::string text;
    for (std::size_t kind = 0; kind < kindNames.size(); ++kind) {
        for (const Loss loss : { Loss::NotSent, Loss::FailedCheck }) {
            std::vector<PieceRun> pieces;
            std::uint32_t total = 0;
            std::uint32_t leftOut = 0;
            for (const Run& run : runs_) {
                if (run.kind != kind || run.loss != loss)
                    continue;
                pieces.push_back(run.pieces);
                total = run.total;
                leftOut += run.pieces.last - run.pieces.first + 1;
            }
            if (pieces.empty())
                continue;
            const bool cut = pieces.size() > kRunsNamed;
            const char* english = loss == Loss::NotSent
                ? (cut ? N_("%1 the instrument did not send were left out of the log: %4, no. "
                            "%2 of %3")
                       : N_("%1 the instrument did not send were left out of the log: no. %2 "
                            "of %3"))
                : (cut ? N_("%1 whose data from the instrument kept failing its check were left "
                            "out of the log: %4, no. %2 of %3")
                       : N_("%1 whose data from the instrument kept failing its check were left "
                            "out of the log: no. %2 of %3"));
            if (!text.empty())
                text += '\n';
            text += texts::Fill(texts::Catalogue(english),
                { texts::Catalogue(kindNames[kind]), NumberedRuns(pieces, kRunsNamed),
                    std::to_string(total), std::to_string(leftOut) });
        }
    }
    return text;
}

} // namespace instruments
