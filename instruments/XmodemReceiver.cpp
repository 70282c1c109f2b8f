/*
 * Assembles packets from a byte stream, checks them and builds the memory image block by block,
 * answering each event with the bytes to send back. Start sends the first request; after that,
 * BytesReceived and TimedOut drive the transfer until it succeeds or fails. Good blocks are
 * appended, bad or missing ones are asked for again, and a block that stays unobtainable is filled
 * with zeros and recorded as lost. Success therefore means that the image has its full size, not
 * that every block arrived, so the list of lost blocks belongs to the result.
 */
#include "instruments/XmodemReceiver.h"

#include "instruments/Crc16.h"
#include "instruments/Protocolo.h"
#include "texts/TextTable.h"

#include <algorithm>

namespace instruments {

namespace {

// A long packet is 3 + 1024 + 2 = 1029 bytes, a short one 3 + 128 + 2 = 133.
constexpr std::size_t HeaderSize = 3; // start byte, block number, its complement
constexpr std::size_t CrcSize = 2;
constexpr std::size_t LongBlock = XmodemReceiver::BlockBytes;
constexpr std::size_t ShortBlock = 128;

std::string Byte(std::uint8_t byte)
{
    return std::string(1, static_cast<char>(byte));
}

} // namespace

// The block count is rounded up: 2500 bytes give (2500 + 1023) / 1024 = 3 blocks. The sum is done
// in 64 bits because it could overflow 32 for a size near the limit.
XmodemReceiver::XmodemReceiver(
    std::uint32_t totalBytes, std::function<void(const std::string&)> log)
    : totalBytes_(totalBytes), blocksExpected_(static_cast<std::uint32_t>(
                                   (std::uint64_t { totalBytes } + LongBlock - 1) / LongBlock)),
      log_(std::move(log))
{
    // A whole last block arrives before the cut.
    image_.reserve(std::size_t { blocksExpected_ } * LongBlock);
}

std::int32_t XmodemReceiver::Percent() const
{
    // By bytes, not blocks: a sender may send the end in short packets.
    const std::uint64_t room = std::uint64_t { blocksExpected_ } * LongBlock;
    // An announced size of zero expects no blocks; this keeps the division below from dividing by
    // zero.
    if (room == 0)
        return 100;
    return static_cast<std::int32_t>(std::min<std::uint64_t>(image_.size() * 100 / room, 100));
}

XmodemReceiver::Step XmodemReceiver::Start()
{
    state_ = State::Receiving;
    // The first request counts towards MaxStartRequests, so nine repeats follow it at most.
    startRequests_ = 1;
    return { std::string(1, RequestCrc) };
}

// A call may bring a fragment of a packet or several packets; the fragment stays in packet_ for
// the next call, and the answers to several packets are joined in order.
XmodemReceiver::Step XmodemReceiver::BytesReceived(const std::uint8_t* bytes, std::size_t count)
{
    Step step;
    for (std::size_t i = 0; i < count && state_ == State::Receiving; ++i) {
        const std::uint8_t byte = bytes[i];
        // Control characters count only between packets. Inside one, a byte equal to EOT or CAN is
        // plain data.
        if (packetLength_ == 0) {
            switch (byte) {
            case STX:
                packetLength_ = HeaderSize + LongBlock + CrcSize;
                break;
            case SOH:
                packetLength_ = HeaderSize + ShortBlock + CrcSize;
                break;
            case EOT:
                return endOfTransmission();
            case CAN:
                log(N_("Transfer cancelled by the recorder"));
                state_ = State::Failed;
                return {};
            default:
                continue; // line noise between packets
            }
        }
        packet_.push_back(byte);
        if (packet_.size() == packetLength_) {
            Step done = packetComplete();
            step.send += done.send;
            step.progressed |= done.progressed;
            if (!done.send.empty() && done.send[0] == static_cast<char>(CAN))
                return step;
        }
    }
    return step;
}

XmodemReceiver::Step XmodemReceiver::packetComplete()
{
    anyPacket_ = true;
    const std::size_t dataLength = packetLength_ - HeaderSize - CrcSize;
    // The number is a single byte and wraps: block 256 carries 0 and block 257 carries 1. Its
    // complement must add up to 255 with it, so 5 comes with 250. The CRC covers only the data,
    // which is why the header needs this check of its own.
    const std::uint8_t number = packet_[1];
    const bool numberValid = packet_[2] == static_cast<std::uint8_t>(255 - number);
    const std::uint8_t* data = packet_.data() + HeaderSize;
    // The CRC arrives high byte first.
    const std::uint16_t crc = static_cast<std::uint16_t>(
        packet_[HeaderSize + dataLength] << 8 | packet_[HeaderSize + dataLength + 1]);
    if (!numberValid)
        return rejectPacket(N_("Packet number mismatch"));
    if (Crc16Ccitt(0, data, static_cast<std::uint16_t>(dataLength)) != crc)
        return rejectPacket(N_("CRC mismatch"));
    // Also catches a block that was given up and arrives late: it is acknowledged, but its place
    // stays zero. The test for a count above zero keeps a first packet numbered 0 from passing as
    // a repeat.
    if (number == static_cast<std::uint8_t>(blocksReceived_) && blocksReceived_ > 0) {
        // The sender lost our ACK: it must hear one, or it repeats the block forever.
        log(N_("Repeated block; sending ACK"));
        packet_.clear();
        packetLength_ = 0;
        badPackets_ = 0;
        return { Byte(ACK) };
    }
    if (number != expectedNumber()) {
        log(N_("Packet number mismatch"));
        log(N_("Received:%1 Expected:%2"),
            { std::to_string(number), std::to_string(expectedNumber()) });
        // The reason is already logged above, so none is passed.
        return rejectPacket(nullptr);
    }
    // Tested after the repeat check, so that a repeat of the last block is still acknowledged
    // instead of cancelling a complete transfer.
    if (allReceived()) {
        log(N_("More blocks than announced"));
        return cancel();
    }
    log(N_("CRC correct; sending ACK"));
    // A short packet adds only 128 bytes yet counts as one block, so completeness is judged by the
    // image's size and not by the block count.
    image_.insert(image_.end(), data, data + dataLength);
    ++blocksReceived_;
    blocksHeard_ = blocksReceived_;
    resends_ = 0;
    badPackets_ = 0;
    silentBlocks_ = 0;
    packet_.clear();
    packetLength_ = 0;
    return { Byte(ACK), true };
}

XmodemReceiver::Step XmodemReceiver::rejectPacket(const char* reason)
{
    if (reason)
        log(reason);
    log(N_("Bytes recibidos=%1"), { std::to_string(packet_.size()) });
    packet_.clear();
    packetLength_ = 0;
    // With a limit of 10, the first nine bad packets in a row are answered with NAK and the tenth
    // gives the block up.
    if (++badPackets_ < MaxBadPackets)
        return { Byte(NAK) };
    // Once every announced byte is in, a bad packet is no block of the memory.
    if (allReceived())
        return cancel();
    log(N_("Left out after %1 failed checks: %2"), { std::to_string(badPackets_), dueBlockName() });
    // The sender did send something for this block, so it counts as heard, unlike one given up for
    // silence. Set before giveUpBlock raises blocksReceived_.
    blocksHeard_ = blocksReceived_ + 1;
    return giveUpBlock(LostPieces::Loss::FailedCheck);
}

namespace {

// "memory block 3 of 10", in the user's language.
std::string blockName(std::uint32_t number, std::uint32_t blocks)
{
    return LogLine(N_("%1 %2 of %3"),
        { LogLine(N_("memory block")), std::to_string(number), std::to_string(blocks) });
}

std::string startRequestLine(int request)
{
    return LogLine(N_("Waiting for the instrument to start sending (request %1 of %2)"),
        { std::to_string(request), std::to_string(XmodemReceiver::MaxStartRequests) });
}

std::string askedAgainLine(const std::string& block, int times)
{
    return LogLine(N_("Waiting for %1: no answer, asked again %2 of %3 times"),
        { block, std::to_string(times), std::to_string(XmodemReceiver::MaxResends) });
}

std::string failedCheckLine(const std::string& block, int times)
{
    return LogLine(N_("Waiting for %1: its data failed the check %2 of %3 times"),
        { block, std::to_string(times), std::to_string(XmodemReceiver::MaxBadPackets) });
}

std::string receivingLine(const std::string& block)
{
    return LogLine(N_("Receiving %1"), { block });
}

} // namespace

// The block due is the one after those taken or given up, counted from 1.
std::string XmodemReceiver::dueBlockName() const
{
    return blockName(blocksReceived_ + 1, blocksExpected_);
}

// The order of the tests decides what is shown: once a time-out has asked for the block again,
// that is reported even if bad packets were counted too.
std::string XmodemReceiver::Waiting() const
{
    if (state_ != State::Receiving)
        return {};
    if (!anyPacket_)
        return startRequestLine(startRequests_);
    if (allReceived())
        return LogLine(N_("Waiting for the end of the transfer"));
    if (resends_ > 0)
        return askedAgainLine(dueBlockName(), resends_);
    if (badPackets_ > 0)
        return failedCheckLine(dueBlockName(), badPackets_);
    return receivingLine(dueBlockName());
}

// Built from the same helpers as Waiting, so a new kind of line there has to be added here as
// well.
std::vector<std::string> XmodemReceiver::WaitingTexts(std::uint32_t blocks)
{
    const std::string last = blockName(blocks, blocks);
    return { startRequestLine(MaxStartRequests), LogLine(N_("Waiting for the end of the transfer")),
        askedAgainLine(last, MaxResends), failedCheckLine(last, MaxBadPackets),
        receivingLine(last) };
}

XmodemReceiver::Step XmodemReceiver::giveUpBlock(LostPieces::Loss loss)
{
    // Recorded before the count goes up, so the index is zero-based: with four blocks in, the
    // fifth is recorded as 4, and the image then grows from 4096 to 5120 bytes.
    lost_.Lose(0, loss, blocksReceived_, blocksReceived_, blocksExpected_);
    // Whole, like every block but a short last one; the end of transmission cuts the image.
    image_.resize(image_.size() + LongBlock, 0);
    ++blocksReceived_;
    resends_ = 0;
    badPackets_ = 0;
    packet_.clear();
    packetLength_ = 0;
    return { Byte(ACK), true };
}

// The leading CAN is also how BytesReceived recognises that it must stop and return.
XmodemReceiver::Step XmodemReceiver::cancel()
{
    state_ = State::Failed;
    return { std::string(2, static_cast<char>(CAN)) };
}

XmodemReceiver::Step XmodemReceiver::endOfTransmission()
{
    log(N_("EOT received; sending ACK"));
    packet_.clear();
    packetLength_ = 0;
    // Blocks given up fill the image too, so a transfer with losses passes this test. One that
    // ends early is still acknowledged, but fails.
    if (!allReceived()) {
        log(N_("Transfer ended before the announced size"));
        state_ = State::Failed;
        return { Byte(ACK) };
    }
    // Cuts off what fills up the last block: 2500 announced bytes arrive as 3072.
    image_.resize(totalBytes_);
    state_ = State::Succeeded;
    return { Byte(ACK) };
}

XmodemReceiver::Step XmodemReceiver::TimedOut()
{
    if (state_ != State::Receiving)
        return {};
    // A half-received packet is thrown away, so that the answer to the next request is read from
    // its start byte.
    packet_.clear();
    packetLength_ = 0;
    // Any complete packet ends this phase, even one that failed its checks.
    if (!anyPacket_) {
        if (startRequests_ >= MaxStartRequests) {
            log(N_("No answer to the transfer request"));
            state_ = State::Failed;
            return {};
        }
        ++startRequests_;
        return { std::string(1, RequestCrc) };
    }
    if (allReceived()) {
        // Every block is in: a missing end of transmission loses nothing.
        image_.resize(totalBytes_);
        state_ = State::Succeeded;
        return {};
    }
    // Three time-outs send NAK and the fourth gives the block up. Three silent blocks may be given
    // up that way; at the fourth the transfer is cancelled, after 16 time-outs in a row. If the
    // block given up was the last one, the next time-out finds everything in and ends the transfer
    // as succeeded.
    if (++resends_ > MaxResends) {
        if (++silentBlocks_ > MaxSilentBlocks) {
            log(N_("Too many retries"));
            return cancel();
        }
        log(N_("No answer for %1; going on without it"), { dueBlockName() });
        return giveUpBlock(LostPieces::Loss::NotSent);
    }
    log(N_("Sending NAK. "));
    return { Byte(NAK) };
}

void XmodemReceiver::log(const char* english, std::initializer_list<std::string> values) const
{
    if (log_)
        log_(LogLine(english, values));
}

} // namespace instruments
