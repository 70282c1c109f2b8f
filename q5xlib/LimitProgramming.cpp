// Sending a limit set from a limit file into one of the analyser's slots.
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/ChunkFile.h"

#include <string>
#include <vector>

namespace q5x {

namespace {

constexpr std::size_t kMaxLimitData = 2000;
constexpr std::size_t kMaxLimitText = 19;
constexpr std::size_t kMaxLimitName = 11;
constexpr std::size_t kLimitBlock = 50;
constexpr std::uint16_t kLimitEntryType = 2;
constexpr std::uint8_t kLimitFieldTag = 0x41;

// One length-prefixed part of the limit field; a part longer than `most` is not a limit set
// the analyser can take.
bool ReadPart(ChunkFile& file, std::size_t most, std::vector<std::uint8_t>& part)
{
    auto length = file.ReadU16();
    if (!length || *length > most)
        return false;
    part.resize(*length);
    return file.Read(part.data(), part.size());
}

bool SendLimits(AnalyserLink& link, const std::string& name, const std::vector<std::uint8_t>& data)
{
    // The name may follow only once the analyser has acknowledged "PL", and the data blocks come
    // after the name.
    if (!link.CommandAcked("PL") || !link.SendCommand(name))
        return false;
    for (std::size_t at = 0; at < data.size(); at += kLimitBlock) {
        // 120 bytes go out as blocks of 50, 50 and 20, with the last argument of SendBlock true
        // only for the 20.
        std::size_t length = std::min(kLimitBlock, data.size() - at);
        if (!link.SendBlock(data.data() + at, length, length < kLimitBlock)) {
            link.DrainInput();
            link.WriteBytes("2\r");
            return false;
        }
    }
    return true;
}

} // namespace

Q5xErrorCode ReadLimitSet(std::FILE* limitFile, LimitSet& set)
{
    ChunkFile file(limitFile);
    if (!file.CheckHeader())
        return Q5X_CANNOT_OPEN_INPUT;
    unsigned entry = 0;
    // Entries are tried from 0 upwards until one has the limit type; SelectEntry refusing an index
    // is what ends the search.
    for (;; ++entry) {
        if (!file.SelectEntry(entry))
            return Q5X_NO_USABLE_DATA;
        if (file.EntryType() == kLimitEntryType)
            break;
    }
    if (!file.OpenSubFile())
        return Q5X_CANNOT_OPEN_INPUT;
    if (!file.FindRecord0() || !file.FindField(kLimitFieldTag))
        return Q5X_NO_USABLE_DATA;
    std::vector<std::uint8_t> text;
    std::vector<std::uint8_t> name;
    // The three parts lie one after another, so `text` has to be read to reach the name even
    // though LimitSet does not keep it.
    if (!ReadPart(file, kMaxLimitData, set.data) || !ReadPart(file, kMaxLimitText, text) ||
        !ReadPart(file, kMaxLimitName, name))
        return Q5X_NO_USABLE_DATA;
    set.name.assign(name.begin(), name.end());
    // The name ends at its first NUL, so "ABC" padded with NULs becomes three characters. Without
    // a NUL, find gives npos and min keeps the full length.
    set.name.resize(std::min(set.name.size(), set.name.find('\0')));
    return Q5X_OK;
}

Q5xErrorCode ProgramLimitFile(AnalyserLink& link, std::FILE* limitFile, int slot)
{
    LimitSet set;
    // The file is read completely before the first command, so an unusable one sends nothing to
    // the analyser.
    if (const Q5xErrorCode read = ReadLimitSet(limitFile, set); read != Q5X_OK)
        return read;
    // The slot command goes out only after every block was accepted, because || stops at the first
    // failure.
    if (!SendLimits(link, set.name, set.data) || !link.CommandAcked("SL " + std::to_string(slot)))
        return Q5X_COMMUNICATION_ERROR;
    return Q5X_OK;
}

} // namespace q5x
