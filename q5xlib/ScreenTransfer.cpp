// Screens: the current or a stored one as a bitmap, and the list of stored screens.
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/RawReplyFile.h"
#include "q5xlib/ScreenImage.h"

#include <string>

namespace q5x {

namespace {

// A screen entry is two reply fields, each followed by a comma, of 99 characters at most.
constexpr std::size_t kMaxScreenEntry = 99;

// Builds "first,second," from two reply lines. On failure entry may hold the first field alone, so
// callers must not use it then.
bool ReadScreenEntry(AnalyserLink& link, std::string& entry)
{
    entry.clear();
    for (int field = 0; field < 2; ++field) {
        if (!link.ReadReplyLine())
            return false;
        entry.append(link.ReplyText());
        entry.push_back(',');
    }
    return true;
}

} // namespace

Q5xErrorCode DownloadScreen(
    AnalyserLink& link, std::FILE* bitmap, const std::string& folder, const char* screen)
{
    // Created before anything is sent, so a folder that cannot be written to costs no exchange
    // with the analyser.
    FilePtr raw = CreateRawReplyFile(folder, "PrintData.dat");
    if (raw == nullptr)
        return Q5X_CANNOT_CREATE_FILE;
    // A null screen sends the bare command; a name follows after one space.
    std::string command = screen != nullptr ? std::string("QP ") + screen : std::string("QP");
    std::int32_t size = 0;
    if (!link.CommandAckedOrRefused(command) || !link.ReadReplyNumber(size))
        return Q5X_COMMUNICATION_ERROR;
    // The announced size and a zero count are set before the blocks arrive, so that no figures
    // from an earlier transfer remain.
    link.SetStoreSize(static_cast<std::uint32_t>(size));
    link.SetBytesReceived(0);
    if (!link.ReceiveBlocks(raw.get()))
        return Q5X_COMMUNICATION_ERROR;
    std::vector<std::uint8_t> image;
    Q5xErrorCode result = DecodeScreen(ReadBackRawReply(raw.get()), image);
    // The caller's file is written only after a full decode. A failed write can leave part of the
    // image in it.
    if (result == Q5X_OK && std::fwrite(image.data(), 1, image.size(), bitmap) != image.size())
        result = Q5X_CANNOT_CREATE_FILE;
    return result;
}

Q5xErrorCode WriteScreenList(AnalyserLink& link, std::FILE* list)
{
    std::int32_t count = 0;
    if (!link.CommandAckedOrRefused("GP") || !link.ReadReplyNumber(count))
        return Q5X_COMMUNICATION_ERROR;
    std::string entry;
    for (std::int32_t n = 0; n < count; ++n) {
        // The limit counts both commas but not the line ending added below. Entries already
        // written stay in the list when a later one fails.
        if (!ReadScreenEntry(link, entry) || entry.size() > kMaxScreenEntry)
            return Q5X_COMMUNICATION_ERROR;
        entry.append(" \r\n");
        if (std::fwrite(entry.data(), 1, entry.size(), list) != entry.size())
            return Q5X_CANNOT_CREATE_FILE;
    }
    return Q5X_OK;
}

} // namespace q5x
