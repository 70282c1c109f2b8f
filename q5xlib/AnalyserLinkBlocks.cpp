#include "q5xlib/AnalyserLink.h"

#include "q5xlib/BlockFrame.h"
#include "q5xlib/Crc16.h"

#include <cstring>

namespace q5x {

namespace {

// The bytes of each step of a received block, payload included, must arrive within this, in ms.
constexpr std::uint32_t kBlockStepLimitMs = 1000;
constexpr std::uint32_t kSentBlockReplyLimitMs = 3000;

} // namespace

bool AnalyserLink::ReceiveBlock(std::FILE* file, std::uint16_t& length, bool& last)
{
    std::uint8_t* block = reply_.data();
    length = 0;
    if (ReadBytes(block, 4, kBlockStepLimitMs) != 4 || std::memcmp(block, "0\r#0", 4) != 0)
        return false;
    if (ReadBytes(block, 3, kBlockStepLimitMs) != 3)
        return false;
    if ((block[0] & kLastBlockFlag) != 0)
        last = true;
    length = static_cast<std::uint16_t>((block[1] << 8) | block[2]);
    // More than the buffer holds is a bad block; its rest is drained with the answer.
    if (length > kMaxReceivedPayload)
        return false;
    if (ReadBytes(block + 3, length, kBlockStepLimitMs) != length)
        return false;
    std::uint8_t crc[2] {};
    if (ReadBytes(crc, 2, kBlockStepLimitMs) != 2 ||
        ((crc[0] << 8) | crc[1]) != Crc16({ block, std::size_t { 3u } + length }))
        return false;
    std::uint8_t end = 0;
    if (ReadBytes(&end, 1, kBlockStepLimitMs) != 1 || end != kCr)
        return false;
    return length == 0 || std::fwrite(block + 3, 1, length, file) == length;
}

AnalyserLink::TransferEnd AnalyserLink::ReceiveTransfer(std::FILE* file)
{
    if (file == nullptr || !WriteBytes("0\r"))
        return TransferEnd::NotSent;
    int badInRow = 0;
    // What the line had brought when the bad blocks in a row began: silence throughout is
    // no failed check.
    std::uint64_t heardBeforeBad = 0;
    for (;;) {
        std::uint16_t length = 0;
        bool last = false;
        const std::uint64_t heard = bytesHeard_;
        if (ReceiveBlock(file, length, last)) {
            bytesReceived_.fetch_add(length, std::memory_order_relaxed);
            badInRow = 0;
            if (!WriteBytes("0\r"))
                return TransferEnd::NotSent;
            clock_.Sleep(1);
            if (last)
                return TransferEnd::Whole;
            continue;
        }
        blockFailures_.fetch_add(1, std::memory_order_relaxed);
        if (badInRow == 0)
            heardBeforeBad = heard;
        // A file that no longer takes data cannot be mended by asking again.
        if (++badInRow >= kMaxBadBlocksInRow || std::ferror(file)) {
            WriteBytes("2\r");
            const bool damaged = bytesHeard_ > heardBeforeBad && !std::ferror(file) && !Aborted();
            return damaged ? TransferEnd::FailedCheck : TransferEnd::NotSent;
        }
        clock_.Sleep(1000);
        if (!WriteBytes("1\r"))
            return TransferEnd::NotSent;
        clock_.Sleep(1);
    }
}

bool AnalyserLink::SendBlock(const std::uint8_t* data, std::size_t length, bool last)
{
    // A frame would carry only the first kMaxSentData bytes; the analyser's acceptance of
    // that part must not pass for the whole.
    if (length > kMaxSentData)
        return false;
    std::vector<std::uint8_t> frame = BuildSentFrame({ data, length }, last);
    const std::uint8_t start[] { '#', '0' };
    for (int resends = 0;; ++resends) {
        if (!WriteRaw(start, sizeof start) || !WriteRaw(frame.data(), frame.size()) ||
            !WriteRaw(&kCr, 1))
            return false;
        int answer = ReadDigitReply(kSentBlockReplyLimitMs);
        if (answer != 1 || resends == kMaxBlockResends)
            return answer == 0;
    }
}

} // namespace q5x
