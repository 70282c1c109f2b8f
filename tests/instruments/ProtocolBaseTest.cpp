/*
 * Checks two CRC-16 routines against fixed values, and three duties of the protocol base: the
 * transfer rate, the reset before an exchange and the bounded receive buffer. A minimal derived
 * class passes each arrival straight to AppendReceived and keeps the result in `appended`, so the
 * tests see at once whether bytes were taken. The rate test moves its own clock, so nothing here
 * waits for real time.
 */
#include "instruments/Crc16.h"
#include "instruments/Protocolo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace instruments;
using namespace std::chrono;

namespace {

const std::string CheckString = "123456789";
// Points into CheckString, so it must stay below it: objects in one source file are initialised in
// the order of their definitions.
const auto* CheckBytes = reinterpret_cast<const std::uint8_t*>(CheckString.data());

// The smallest concrete protocol: every arrival is appended.
class Appending : public Protocolo {
public:
    explicit Appending(CalendarClock clock) : Protocolo('Z', std::move(clock)) { }
    bool appended = true;
    void BytesReceived(const std::uint8_t* bytes, std::size_t count) override
    {
        appended = AppendReceived(bytes, count);
    }
    void Start() override { }
    void Resend() override { }
    bool TimedOut() override { return false; }
    using Protocolo::ReceivedText;
};

} // namespace

TEST(Crc16, CatalogueCheckValuesAndEmptyInput)
{
    EXPECT_EQ(Crc16Ccitt(0, CheckBytes, 9), 0x31C3); // CRC-16/XMODEM
    EXPECT_EQ(Crc16Poly8005(0, CheckBytes, 9), 0xFEE8); // CRC-16/UMTS
    EXPECT_EQ(Crc16Ccitt(0, CheckBytes, 0), 0);
    EXPECT_EQ(Crc16Poly8005(0, CheckBytes, 0), 0);
    EXPECT_EQ(Crc16Ccitt(0x1234, CheckBytes, 0), 0x1234);
    // Feeding in two calls continues from the first result.
    EXPECT_EQ(Crc16Poly8005(Crc16Poly8005(0, CheckBytes, 4), CheckBytes + 4, 5), 0xFEE8);
}

TEST(ProtocolBase, TransferRateIsWholeBytesPerSecondAndZeroInTheFirstSecond)
{
    // The protocol's clock reads this variable by reference, so adding to it later moves the
    // protocol's time.
    system_clock::time_point now { seconds(1'700'000'000) };
    Appending protocol([&] { return now; });
    ResetProtocol(protocol, {}, {}, {});
    protocol.TotalBytes = 5001;
    UpdateTransferRate(protocol);
    EXPECT_EQ(protocol.TransferRate, 0);
    // 5001 bytes over 2 s are 2500.5 per second, cut to 2500.
    now += milliseconds(2000);
    UpdateTransferRate(protocol);
    EXPECT_EQ(protocol.TransferRate, 2500);
}

TEST(ProtocolBase, ResetKeepsWhatAnEarlierExchangeCollected)
{
    Appending protocol(SystemCalendarClock());
    // The command, image and model must survive the reset; the retry count and the shortened
    // time-out must go back to 0 and 5000.
    protocol.LastCommand = "VC?\r";
    protocol.MemoryImage = { 1, 2, 3 };
    protocol.Config.model = "kept";
    protocol.RetryCount = 4;
    protocol.ReplyTimeout = 10;
    ResetProtocol(protocol, {}, {}, {});
    EXPECT_EQ(protocol.LastCommand, "VC?\r");
    EXPECT_EQ(protocol.MemoryImage.size(), 3u);
    EXPECT_EQ(protocol.Config.model, "kept");
    EXPECT_EQ(protocol.Config.instrumentType, InstrumentFromCode('Z'));
    EXPECT_EQ(protocol.RetryCount, 0);
    EXPECT_EQ(protocol.ReplyTimeout, 5000u);
}

TEST(ProtocolBase, ReplyLongerThanTheBufferIsDroppedWhole)
{
    Appending protocol(SystemCalendarClock());
    // Two bytes short of full, so three more overflow by one and the whole reply goes, not just
    // the excess.
    const std::string part(Protocolo::ReceiveCapacity - 2, 'a');
    protocol.BytesReceived(reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
    EXPECT_TRUE(protocol.appended);
    protocol.BytesReceived(CheckBytes, 3);
    EXPECT_FALSE(protocol.appended);
    EXPECT_EQ(protocol.ReceivedCount, 0u);
    // The next reply starts clean.
    protocol.BytesReceived(CheckBytes, 2);
    EXPECT_EQ(protocol.ReceivedText(), "12");
    // Exactly full still fits, with its terminating zero.
    protocol.ResetReceive();
    const std::string full(Protocolo::ReceiveCapacity, 'b');
    protocol.BytesReceived(reinterpret_cast<const std::uint8_t*>(full.data()), full.size());
    EXPECT_TRUE(protocol.appended);
    EXPECT_EQ(protocol.ReceivedText().size(), Protocolo::ReceiveCapacity);
}
