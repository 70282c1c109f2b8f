// The clamp-meter download over a pseudo-terminal against the clamp simulator: every
// recording function end to end, the area question, and the line's faults.
#include "ClampSimulator.h"

#include "decoders/ClampMeterDecoder.h"
#include "instruments/Protocolo582.h"
#include "model/DateTime.h"
#include "model/Info.h"
#include "model/LogDocument.h"
#include "model/RecordValues.h"
#include "platform/core/RegionalFormats.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Fault = clamp::Simulator::Fault;
using instruments::IdentityText;
using instruments::Protocolo582;
using Clock = std::chrono::steady_clock;

// The protocol's owner on the line: the terminal's slave at 115200 Bd, the bytes handed to the
// protocol as they arrive and its response timer played by the wait for them.
class LineOwner {
public:
    explicit LineOwner(const std::string& device)
    {
        // O_NONBLOCK lets the read in Download return at once when nothing has come, so the loop
        // reaches its timer check. O_NOCTTY keeps the pseudo-terminal from becoming the test
        // process's controlling terminal.
        fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        // Raw mode passes bytes through unchanged. In the default mode the terminal would echo,
        // translate line ends and hold input back until a line is complete, which breaks binary
        // frames.
        termios line {};
        ::tcgetattr(fd_, &line);
        ::cfmakeraw(&line);
        ::cfsetspeed(&line, B115200);
        ::tcsetattr(fd_, TCSANOW, &line);

        protocol.OnSend = [this](const std::string& text) {
            (void)!::write(fd_, text.data(), text.size());
        };
        // Notes every call, a disabling one too, so that Download can tell whether TimedOut
        // touched the timer itself.
        protocol.OnTimer = [this](bool enable, int ms) {
            timerSet_ = true;
            deadline_ =
                enable ? std::optional(Clock::now() + std::chrono::milliseconds(ms)) : std::nullopt;
        };
        protocol.OnFinished = [this](int code) { finished = code; };
        protocol.OnAreas = [this](bool a, bool b, bool c) { areas = std::array { a, b, c }; };
        protocol.OnNotResponding = [this] { notResponding = true; };
        protocol.OnIdentity = [this](IdentityText which, const std::string& text) {
            identity[static_cast<std::size_t>(which)] = text;
        };
    }
    ~LineOwner() { ::close(fd_); }
    // The callbacks hold `this` and the destructor closes fd_, so a copy would report into the
    // original and close the same descriptor twice.
    LineOwner(const LineOwner&) = delete;
    LineOwner& operator=(const LineOwner&) = delete;

    // Runs the download to its end, answering the area question with `area`; false when it
    // has not ended within the limit.
    bool Download(int area = 1, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto end = Clock::now() + limit;
        protocol.Start();
        bool asked = false;
        while (!finished && Clock::now() < end) {
            // The answer is given from the loop, not from within OnAreas, so the protocol is not
            // entered again while it is still calling its owner. `areas` stays set, hence the flag
            // that limits this to one answer.
            if (areas && !asked) {
                asked = true;
                protocol.SelectArea(area);
            }
            // Waits at most 20 ms, so the timer and the overall limit are looked at even on a
            // silent line.
            pollfd p { fd_, POLLIN, 0 };
            ::poll(&p, 1, 20);
            std::uint8_t bytes[4096];
            const ssize_t n = ::read(fd_, bytes, sizeof bytes);
            // Bytes go before the timer: after a delivery the loop starts over, so a reply that is
            // already there is handed on before a time-out is declared. A read that finds nothing
            // returns -1 and falls through.
            if (n > 0) {
                protocol.BytesReceived(bytes, static_cast<std::size_t>(n));
                continue;
            }
            if (deadline_ && Clock::now() >= *deadline_) {
                // Both are cleared before the call, so that a timer set inside TimedOut is kept
                // and seen below instead of being overwritten.
                deadline_.reset();
                timerSet_ = false;
                const bool keepWaiting = protocol.TimedOut();
                // The owner's own re-arming, unless the protocol set the timer itself.
                if (keepWaiting && !timerSet_)
                    deadline_ = Clock::now() + std::chrono::milliseconds(1000);
            }
        }
        // True only means that the protocol reported an end; whether it succeeded is in
        // `finished`.
        return finished.has_value();
    }

    Protocolo582 protocol;
    // Empty while the download runs. The tests expect '3' after a download that gave an image and
    // 0 after one that was given up.
    std::optional<int> finished;
    // Stays empty when the protocol never asks for an area.
    std::optional<std::array<bool, 3>> areas;
    std::array<std::string, 3> identity;
    bool notResponding = false;

private:
    int fd_ = -1;
    std::optional<Clock::time_point> deadline_;
    bool timerSet_ = false;
};

// Builds one record whose size follows the function, with 0 to 2 sharing the trend size. The
// number n goes into the seconds, the value at offset 16 and a byte near the end, so swapped or
// repeated records show up in a comparison: n = 3 gives 10:00:03 and 103. Keep n below 60, or the
// time is no longer valid.
clamp::Entry RecordOf(int function, int n)
{
    const std::size_t size = function == 3 ? clamp::kHarmonicEntry
        : function == 4 || function == 5   ? clamp::kPowerEntry
        : function == 6                    ? clamp::kInrushEntry
                                           : clamp::kTrendEntry;
    clamp::Entry entry(size);
    entry.time(6, 2024, 3, 1, 10, 0, n).i16(16, 100 + n).u8(size - 3, static_cast<std::uint8_t>(n));
    return entry;
}

// `areas` holds the directory's four counts: the three areas, then the one that leads to the recC
// header. They are not derived from `records`, so the caller has to pass counts that lead the
// protocol to the data.
clamp::Image ImageOf(int function, int records, int screens, std::array<std::uint16_t, 4> areas)
{
    clamp::Image image;
    std::copy(areas.begin(), areas.end(), image.areaCounts);
    image.function = static_cast<std::uint16_t>(function);
    image.interval = 60;
    image.harmonicSource = 1;
    image.referenceWord = 1;
    for (int n = 0; n < records; ++n)
        image.records.push_back(RecordOf(function, n));
    for (int n = 0; n < screens; ++n)
        image.screens.push_back(clamp::ScreenEntry(10, n));
    return image;
}

// ---- whole downloads ----

TEST(Protocolo582Line, EveryFunctionDownloadsItsImageAsTheDecoderReadsIt)
{
    for (int function = 0; function <= 6; ++function) {
        SCOPED_TRACE(function);
        const clamp::Image image = ImageOf(function, 7, 2, { 0, 0, 0, 7 });
        clamp::Simulator sim(image);
        LineOwner owner(sim.SlavePath());
        ASSERT_TRUE(owner.Download());
        EXPECT_EQ(owner.finished, '3');
        EXPECT_EQ(owner.protocol.MemoryImage, image.bytes());
        EXPECT_EQ(owner.identity,
            (std::array<std::string, 3> { clamp::Simulator::Name, "V2.05", "58200042" }));
        // Seven records: a block of five, then one request each.
        EXPECT_EQ(sim.Received("{250,rec,rec0,rec4}"), 1);
        EXPECT_EQ(sim.Received("{250,rec,rec5}"), 1);
        EXPECT_EQ(sim.Received("{250,rec,rec6}"), 1);
        // Records are numbered from rec0 but screens from scr1, so scr2 is the second and last of
        // two.
        EXPECT_EQ(sim.Received("{250,rec,scr2}"), 1);
        EXPECT_EQ(sim.Commands().back(), "{250,end,}");
        // Only the fourth count is set, which leads straight to the header without a question.
        EXPECT_FALSE(owner.areas);
    }
}

TEST(Protocolo582Line, AreasAreOfferedAndTheChosenOneIsRead)
{
    // The counts 2, 0, 1 offer areas 1 and 3. Area 3 counts 1 here, yet all three records of the
    // image are expected.
    const clamp::Image image = ImageOf(0, 3, 0, { 2, 0, 1, 0 });
    clamp::Simulator sim(image);
    LineOwner owner(sim.SlavePath());
    ASSERT_TRUE(owner.Download(3));
    EXPECT_EQ(owner.areas, (std::array { true, false, true }));
    // Asked once to learn the counts and once more after the choice, before the header of the
    // chosen area.
    EXPECT_EQ(sim.Received("{100,dir,}"), 2);
    EXPECT_EQ(sim.Received("{250,hdr,rec3,hdr1}"), 1);
    EXPECT_EQ(owner.protocol.MemoryImage, image.bytes());
}

TEST(Protocolo582Line, EmptyInstrumentEndsWithAnImageOfCountsOnly)
{
    const clamp::Image image = ImageOf(0, 0, 1, { 0, 0, 0, 0 });
    clamp::Simulator sim(image);
    LineOwner owner(sim.SlavePath());
    ASSERT_TRUE(owner.Download());
    EXPECT_EQ(owner.finished, '3');
    EXPECT_EQ(owner.protocol.MemoryImage, image.bytes());
    // With all four counts zero there is no header to ask for.
    EXPECT_EQ(sim.Received("{250,hdr,recC,hdr1}"), 0);
}

// ---- faults on the line ----

TEST(Protocolo582Line, FaultsAreAskedAgainAndTheImageArrivesWhole)
{
    struct Case {
        const char* name;
        const char* command;
        Fault fault;
        // Counted from 0 within the reply, so 2 is the third frame of a block.
        int frame;
        const char* askedAgain; // the request that follows the fault
    };
    // With the third frame bad, records 0 and 1 are kept and the next block starts at rec2.
    // Garbage is the one case without a repeat: the frames of that reply are still used, so the
    // next request is the following block. In the other cases the same command comes again.
    for (const Case& c : {
             Case { "bad third frame of a block", "{250,rec,rec0,rec4}", Fault::BadCheck, 2,
                 "{250,rec,rec2,rec6}" },
             Case { "bad screen", "{250,rec,scr1}", Fault::BadCheck, 0, "{250,rec,scr1}" },
             Case { "fail", "{250,rec,rec5,rec9}", Fault::Fail, 0, "{250,rec,rec5,rec9}" },
             Case { "oversize", "{250,rec,rec10}", Fault::Oversize, 0, "{250,rec,rec10}" },
             Case { "garbage", "{250,rec,rec0,rec4}", Fault::Garbage, 0, "{250,rec,rec5,rec9}" },
             Case { "silence", "{250,rec,rec11}", Fault::Silence, 0, "{250,rec,rec11}" },
             Case { "bad directory", "{100,dir,}", Fault::BadCheck, 0, "{100,dir,}" },
         }) {
        SCOPED_TRACE(c.name);
        // Twelve records are asked for as rec0 to rec4, rec5 to rec9, rec10 and rec11, so each
        // faulty command of the table really occurs.
        const clamp::Image image = ImageOf(0, 12, 2, { 0, 0, 0, 12 });
        clamp::Simulator sim(image);
        sim.Inject(c.command, c.fault, c.frame);
        LineOwner owner(sim.SlavePath());
        ASSERT_TRUE(owner.Download());
        EXPECT_EQ(owner.finished, '3');
        EXPECT_EQ(owner.protocol.MemoryImage, image.bytes());
        const auto commands = sim.Commands();
        // Finds the first sending of the command, the one that met the fault; the entry after it
        // shows how the protocol reacted.
        const auto faulty = std::find(commands.begin(), commands.end(), c.command);
        // The two assertions leave the test before the line below could read past the end of the
        // list.
        ASSERT_NE(faulty, commands.end());
        ASSERT_NE(faulty + 1, commands.end());
        EXPECT_EQ(*(faulty + 1), c.askedAgain);
    }
}

// The numbers from 0 to count - 1, to list every record as lost.
std::vector<int> Every(int count)
{
    std::vector<int> all(static_cast<std::size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

TEST(Protocolo582Line, PiecesTheMeterCannotGiveAreLeftOutInPlaceAndNamed)
{
    struct Case {
        const char* name;
        std::function<void(clamp::Simulator&)> spoil;
        // Counted from 0 and in ascending order, while the notice counts from 1: records 6 and 7
        // are told as no. 7-8.
        std::vector<int> lostRecords, lostScreens;
        const char* lacking;
    };
    const auto records = [](Fault fault) {
        return [fault](clamp::Simulator& sim) {
            sim.SpoilRecord(6, fault);
            sim.SpoilRecord(7, fault);
        };
    };
    // The third case gives only the beginning of a record request, so it hits single requests and
    // blocks alike. The final -1 makes an injected fault last instead of passing after one reply.
    for (const Case& c : {
             Case { "two records in a row unanswered", records(Fault::Silence), { 6, 7 }, {},
                 "Records the instrument did not send were left out of the log: no. 7-8 of 24" },
             Case { "two records in a row failing their check", records(Fault::BadCheck), { 6, 7 },
                 {},
                 "Records whose data from the instrument kept failing its check were left out "
                 "of the log: no. 7-8 of 24" },
             Case { "every record failing its check",
                 [](clamp::Simulator& sim) { sim.Inject("{250,rec,rec", Fault::BadCheck, 0, -1); },
                 Every(24), {},
                 "Records whose data from the instrument kept failing its check were left out "
                 "of the log: no. 1-24 of 24" },
             Case { "a screen unanswered",
                 [](clamp::Simulator& sim) { sim.Inject("{250,rec,scr1}", Fault::Silence, 0, -1); },
                 {}, { 0 },
                 "Screens the instrument did not send were left out of the log: no. 1 of 2" },
         }) {
        SCOPED_TRACE(c.name);
        const clamp::Image image = ImageOf(0, 24, 2, { 0, 0, 0, 24 });
        clamp::Simulator sim(image);
        c.spoil(sim);
        LineOwner owner(sim.SlavePath());
        // Silence is waited out in real time and several times over, so these downloads get a
        // longer limit.
        ASSERT_TRUE(owner.Download(1, std::chrono::seconds(60)));
        EXPECT_EQ(owner.finished, '3');
        // Every other piece was asked for and arrived; the counts name what the image holds.
        clamp::Image kept = image;
        // Erases from the highest number down. Going up, erasing record 6 would move the others
        // forward and 7 would then hit the former record 8.
        for (auto n = c.lostRecords.rbegin(); n != c.lostRecords.rend(); ++n)
            kept.records.erase(kept.records.begin() + *n);
        // No case loses more than one screen, so the order does not matter here.
        for (int n : c.lostScreens)
            kept.screens.erase(kept.screens.begin() + n);
        EXPECT_EQ(owner.protocol.MemoryImage, kept.bytes());
        EXPECT_EQ(owner.protocol.Lacking(), c.lacking);
        // At least once, not exactly once, because the last record is itself asked for repeatedly
        // when every record fails its check.
        EXPECT_GE(sim.Received("{250,rec,rec23}"), 1);
        EXPECT_EQ(sim.Received("{250,rec,scr2}"), 1);
    }
}

struct ClampLog {
    LogDocument log;
    std::string notice; // what the download lacks, then what the decoder says
};

// Downloads `image` from the simulator, the records numbered in `spoiled` failing their check
// every time, and decodes what arrived as the program does.
std::unique_ptr<ClampLog> DownloadAndDecode(
    const clamp::Image& image, const std::vector<int>& spoiled = {})
{
    clamp::Simulator sim(image);
    for (const int n : spoiled)
        sim.SpoilRecord(n, Fault::BadCheck);
    LineOwner owner(sim.SlavePath());
    EXPECT_TRUE(owner.Download(1, std::chrono::seconds(60)));
    auto made = std::make_unique<ClampLog>();
    // The span refers to the protocol's own MemoryImage, so `owner` has to live until Decode has
    // returned.
    const decoders::DownloadImage handed { std::as_bytes(std::span(owner.protocol.MemoryImage)), 0,
        owner.protocol.Lacking(), owner.protocol.Gaps() };
    const decoders::DecodeResult result = decoders::ClampMeterDecoder().Decode(handed, made->log);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.undated, 0u); // named in the notice instead
    made->notice = decoders::JoinNotices(handed.lacking, result.notice);
    return made;
}

// Compares kind, time, channel mask and the values of eight slots. A slot that only one record has
// makes them differ. Exact comparison is right, since both logs are decoded from the same bytes.
bool SameRecord(const Base& a, const Base& b)
{
    if (a.kindTag != b.kindTag || a.time != b.time || a.channelMask != b.channelMask)
        return false;
    for (int slot = 0; slot < 8; ++slot) {
        const auto x = ValuesAt(a, { slot });
        const auto y = ValuesAt(b, { slot });
        if (x.has_value() != y.has_value())
            return false;
        if (x && (x->min != y->min || x->avg != y->avg || x->max != y->max))
            return false;
    }
    return true;
}

// Every record of a clamp memory lost in turn, failing its check every time: the log holds
// exactly the whole download's records of the other entries, the notice names the lost one,
// and the entry without a valid time is named by its own number in the memory and the time of
// the entry kept before it, whichever entry was lost.
TEST(Protocolo582Line, EachLostRecordTakesOnlyItsOwnEntryAndTheRestKeepTheirNames)
{
    constexpr int kRecords = 8;
    constexpr int kUndated = 5; // from 0
    clamp::Image image = ImageOf(0, kRecords, 0, { 0, 0, 0, kRecords });
    // Month 13 makes the time of entry 5 invalid; the notice calls it no. 6.
    image.records[kUndated].time(6, 2024, 13, 1, 10, 0, kUndated);
    const auto whole = DownloadAndDecode(image);
    const qz::vector& all = whole->log.Records;
    // The result is dereferenced unchecked, which holds because n stays between 0 and 7, always a
    // valid second.
    const auto entryTime = [](int n) { return *EncodeDateTime({ 2024, 3, 1, 10, 0, n, 0 }); };
    // `keptBefore` is the entry whose time the notice gives as the place after which the undated
    // one stood.
    const auto undatedNotice = [&](int keptBefore) {
        return "Records without a valid time were left out of the log: no. " +
            std::to_string(kUndated + 1) + " (after " +
            platform::dateTimeText(entryTime(keptBefore), platform::RegionalFormats {}) + ") of " +
            std::to_string(kRecords);
    };
    EXPECT_EQ(whole->notice, undatedNotice(kUndated - 1));
    for (int lost = 0; lost < kRecords; ++lost) {
        SCOPED_TRACE(lost);
        const auto cut = DownloadAndDecode(image, { lost });
        // Takes the whole log without the records at the lost entry's time, but keeps those of the
        // Info kind whatever their time. When the undated entry itself is lost, nothing was logged
        // for it and nothing is dropped. The pointers belong to `whole`, which outlives the loop.
        std::vector<const Base*> expected;
        for (std::uint32_t i = 0; i < all.Count(); ++i)
            if (all.Get(i)->kindTag == Info::KindTag || all.Get(i)->time != entryTime(lost))
                expected.push_back(all.Get(i));
        const qz::vector& kept = cut->log.Records;
        ASSERT_EQ(kept.Count(), expected.size());
        // Stops one short of the end: the last record is covered by the count above but not
        // compared.
        for (std::uint32_t i = 0; i + 1 < kept.Count(); ++i)
            EXPECT_TRUE(SameRecord(*kept.Get(i), *expected[i])) << i;
        std::string told = "Records whose data from the instrument kept failing its check were "
                           "left out of the log: no. " +
            std::to_string(lost + 1) + " of " + std::to_string(kRecords);
        // Losing entry 4 leaves entry 3 as the one before the undated entry, so the time becomes
        // 10:00:03 instead of 10:00:04. The number stays 6 whichever entry is lost. If the undated
        // entry is the lost one, the first sentence already names it and no second follows.
        if (lost != kUndated)
            told += "\n" + undatedNotice(lost == kUndated - 1 ? kUndated - 2 : kUndated - 1);
        EXPECT_EQ(cut->notice, told);
    }
}

TEST(Protocolo582Line, LastingFaultsEndTheDownloadWithoutAnImage)
{
    struct Case {
        const char* name;
        const char* command;
        Fault fault;
        bool notResponding;
    };
    // Silence from the first command on also reports a device that does not respond. Once version
    // and identity have been answered, the download just ends with 0.
    for (const Case& c : { Case { "silent instrument", "VC?", Fault::Silence, true },
             Case { "silent after the identity", "{100,dir,}", Fault::Silence, false } }) {
        SCOPED_TRACE(c.name);
        clamp::Simulator sim(ImageOf(0, 2, 0, { 2, 0, 0, 0 }));
        sim.Inject(c.command, c.fault, 0, -1);
        LineOwner owner(sim.SlavePath());
        ASSERT_TRUE(owner.Download());
        EXPECT_EQ(owner.finished, 0);
        EXPECT_EQ(owner.notResponding, c.notResponding);
        // A download that was given up sends no closing command.
        EXPECT_EQ(sim.Received("{250,end,}"), 0);
    }
}

} // namespace
