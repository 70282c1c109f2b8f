/*
 * Collects the losses of a download as runs of piece numbers and turns them into text. Lose
 * appends or extends runs while the download goes on, Cut trims them afterwards, and Runs and
 * Notice read what is left. Numbers are kept from 0 throughout.
 */
#include "instruments/LostPieces.h"

#include "texts/Catalogue.h"
#include "texts/NumberRuns.h"
#include "texts/TextTable.h"

namespace instruments {

void LostPieces::Lose(
    std::size_t kind, Loss loss, std::uint32_t first, std::uint32_t last, std::uint32_t total)
{
    // Only the latest run can grow: losing 5 and then 6 gives the run 5-6, but a loss of another
    // kind or cause in between makes 6 a run of its own.
    if (!runs_.empty()) {
        Run& run = runs_.back();
        if (run.kind == kind && run.loss == loss && run.pieces.last + 1 == first) {
            run.pieces.last = last;
            return;
        }
    }
    runs_.push_back({ kind, loss, { first, last }, total });
}

void LostPieces::Cut(std::size_t kind, std::uint32_t count)
{
    // With count 6, a run 6-9 is erased and a run 4-9 becomes 4-5. erase returns the next run, so
    // the iterator must not advance as well.
    for (auto run = runs_.begin(); run != runs_.end();) {
        if (run->kind == kind && run->pieces.first >= count) {
            run = runs_.erase(run);
            continue;
        }
        // Here first is below count, so count is at least 1 and count - 1 cannot wrap.
        if (run->kind == kind && run->pieces.last >= count)
            run->pieces.last = count - 1;
        ++run;
    }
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
            texts::NumberRuns pieces;
            std::uint32_t total = 0;
            for (const Run& run : runs_) {
                if (run.kind != kind || run.loss != loss)
                    continue;
                pieces.Add(run.pieces.first, run.pieces.last);
                total = run.total;
            }
            if (pieces.Empty())
                continue;
            const bool cut = pieces.Cut();
            // Each variant is a whole sentence inside N_, so that a translator can reorder it. %4,
            // the number of pieces, appears only when the list of names was cut.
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
                { texts::Catalogue(kindNames[kind]), pieces.Names(), std::to_string(total),
                    std::to_string(pieces.Count()) });
        }
    }
    return text;
}

} // namespace instruments
