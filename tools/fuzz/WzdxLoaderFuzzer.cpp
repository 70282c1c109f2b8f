// Feeds arbitrary bytes, written as a file, to the wzdx loader the program opens logs with: it
// must refuse or load them, never crash, overrun or allocate without bound. Whatever it loads
// (every record read, also those an analyser log leaves in the file until asked for), the
// store must save so that it loads back with the same records, and the wzd writer must save
// it so that it opens again, and saved once more gives the same records.
#include "FuzzScratch.h"
#include "logfile/WzdReader.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxCodec.h"
#include "logfile/WzdxFile.h"
#include "model/LogDocument.h"
#include "model/RecordKinds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string scratchPath(const char* what)
{
    return fuzz::ScratchFolder::File(std::string(what) + ".wzdx").string();
}

// Every field of every record: reading them forces a lazily kept record out of the file.
std::vector<std::uint8_t> summary(const LogDocument& log)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i) {
        const Base* record = log.Records.Get(i);
        withRecordType(record->kindTag, [&]<class T>() {
            wzdx::BodyWriter writer(bytes);
            visitFields(static_cast<const T&>(*record), writer);
        });
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = scratchPath("in");
    static const std::string output = scratchPath("out");
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LogDocument log;
    if (!LoadWzdx(log, input))
        return 0;
    std::vector<std::uint8_t> before;
    try {
        before = summary(log);
    } catch (const std::exception&) {
        return 0; // a damaged record met on first use is refused, not shown
    }
    if (!SaveWzdx(log, output))
        std::abort();
    LogDocument back;
    if (!LoadWzdx(back, output) || summary(back) != before ||
        back.Screens.size() != log.Screens.size())
        std::abort();

    // The wzd layout groups and converts some kinds as it reads, so the first wzd copy need
    // not hold the same records; it must open, and a copy of it the same.
    static const std::string wzd = scratchPath("wzd");
    const auto saved = logfile::SaveWzdFile(wzd, log);
    if (!saved) {
        // Only a header text too long for the layout may be refused.
        if (saved.problem != SaveProblem::Other)
            std::abort();
        return 0;
    }
    LogDocument first;
    if (!logfile::LoadWzdFile(wzd, first) || !logfile::SaveWzdFile(wzd, first))
        std::abort();
    LogDocument second;
    if (!logfile::LoadWzdFile(wzd, second) || summary(second) != summary(first))
        std::abort();
    return 0;
}
