// Feeds arbitrary bytes to the wzd reader: it must refuse or read them, never crash, overrun
// or allocate without bound. Whatever it reads, both writers must save so that it reads back
// whole (bare time stamps of TDD records aside, which the wzd layout does not keep).
#include "FuzzScratch.h"
#include "logfile/WzdReader.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"
#include "model/LogDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::uint32_t keptRecords(const LogDocument& log)
{
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        n += log.Records.Item(i).kindTag != 150;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LogDocument log;
    if (!logfile::LoadWzdImage(data, size, log))
        return 0;
    static const std::string path = fuzz::ScratchFolder::File("log.wzd").string();
    const auto saved = logfile::SaveWzdFile(path, log);
    // A text too long for a header line is refused, not written; a time the reader took must
    // never be.
    if (!saved && saved.problem == SaveProblem::ImpossibleTime)
        std::abort();
    if (saved) {
        LogDocument back;
        const auto result = logfile::LoadWzdFile(path, back);
        if (!result || back.Records.Count() != keptRecords(log) ||
            back.Screens.size() != log.Screens.size())
            std::abort();
    }
    const std::string wzdx = path + "x";
    LogDocument back;
    if (!SaveWzdx(log, wzdx) || !LoadWzdx(back, wzdx) ||
        back.Records.Count() != log.Records.Count() || back.Screens.size() != log.Screens.size())
        std::abort();
    return 0;
}
